#pragma once
// The marker of a recorded non-bone child of a character, or of a static copy of one of its skinned
// children: whether an execution detached it, and what effect sub-modules added to it meanwhile (which
// the character's hierarchy restore removes).

#include <vector>

#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Rendvane {

class DetachedChild : public engine::ScriptBehaviour {
    ENGINE_CLASS(DetachedChild, engine::ScriptBehaviour)
public:
    // Detached and waiting to be hidden by the auto-despawn.
    bool detached = false;
    std::vector<engine::Ref<engine::Component>> addedComponents;

    void RegisterComponent(engine::Component& component) { addedComponents.emplace_back(&component); }
    // Destroys every registered component, in order, and empties the list.
    void RemoveAddedComponents();
};

}  // namespace Quillmarsh::Rendvane
