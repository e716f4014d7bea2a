#pragma once
// Data assets: reflected records that live as assets (attack steps, item definitions, settings).
// A data asset file is JSON with the class name as "type" and the field values under "fields".

#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace engine {

class DataAsset : public Object {
    ENGINE_CLASS(DataAsset, Object)
};

}  // namespace engine
