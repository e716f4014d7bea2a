#pragma once
// Data only: which character a hit rig belongs to. Nothing reads it at run time.

#include "engine/core/game_object.h"
#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Rendvane {

class RendPuppetSetup : public engine::ScriptBehaviour {
    ENGINE_CLASS(RendPuppetSetup, engine::ScriptBehaviour)
public:
    engine::Ref<engine::GameObject> mainCharacter;
    engine::Ref<engine::GameObject> puppet;
    ENGINE_FIELDS(mainCharacter, puppet)
};

}  // namespace Quillmarsh::Rendvane
