#pragma once
// A contact between two non-trigger colliders, as one side's scripts see it: the other collider and
// its object.

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace engine {

struct Collision {
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
};

}  // namespace engine
