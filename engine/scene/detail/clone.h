#pragma once
// Engine-internal cloning into a given scene, without waking the clone.

#include <memory>

#include "engine/core/game_object.h"

namespace engine {

namespace detail {
struct SceneData;
GameObject& cloneInto(SceneData& scene, GameObject& original);
}  // namespace detail

struct CloneAttach {
    // Adds a component without running its lifecycle (the object is not in a scene yet).
    static Component& attachUnsynced(GameObject& object, std::unique_ptr<Component> component);
};

}  // namespace engine
