#pragma once
// A behaviour without members. Added to an object that carries no other behaviour so that the object
// can host scheduled routines (see QMScheduler).

#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Shared::Utility {

class QMEmptyComponent : public engine::ScriptBehaviour {
    ENGINE_CLASS(QMEmptyComponent, engine::ScriptBehaviour)
};

}  // namespace Quillmarsh::Shared::Utility
