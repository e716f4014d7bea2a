#pragma once
// Engine-internal construction of load handles.

#include "engine/scene/scene_manager.h"

namespace engine {

struct SceneManagerAccess {
    static AsyncOperation make(int id) { return AsyncOperation(id); }
};

}  // namespace engine
