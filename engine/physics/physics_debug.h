#pragma once
// A view of what the physics world holds, for tests and debug drawing: every collider in the world
// and every rigid body, with the poses and sizes physics uses (as of the latest sync, which the
// snapshot makes first), in the order their components were created.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class Collider;
class Rigidbody;

namespace PhysicsDebug {

struct ColliderView {
    Ref<Collider> collider;
    std::string object;        // the object's name
    std::string kind;          // "Box", "Sphere", "Capsule" or "Hull"
    std::string role;          // "Static", "Trigger", "Body" (moves with a rigid body) or "Character"
    Vector3 position;          // the shape's centre in the world
    Quaternion rotation;       // the shape frame's world rotation
    Vector3 halfExtents;       // box
    float radius = 0;          // sphere, capsule
    float height = 0;          // capsule, tip to tip
    int axis = 1;              // capsule: 0 X, 1 Y, 2 Z of the shape frame
    Bounds bounds;             // world bounds
    Ref<Rigidbody> body;       // the body it moves with, if any
};

struct BodyView {
    Ref<Rigidbody> body;
    std::string object;
    Vector3 position;          // the object's pose as the simulation has it
    Quaternion rotation;
    Vector3 centerOfMass;      // world
    Vector3 velocity;
    Vector3 angularVelocity;
    float mass = 0;
    bool kinematic = false;
    bool sleeping = false;
    int colliderCount = 0;     // colliders in its shape
};

struct Snapshot {
    std::vector<ColliderView> colliders;
    std::vector<BodyView> bodies;
};

// Everything in the world, or only what belongs to objects of `scene`.
Snapshot snapshot();
Snapshot snapshot(Scene scene);
// One line per collider and body, for test failure messages.
std::string toString(const Snapshot& s);

}  // namespace PhysicsDebug
}  // namespace engine
