/*
 * Copies the physics world's state into plain structs and prints them as text. take() syncs the
 * world, then walks the colliders and the bodies, each sorted by instance id, leaving out those
 * that take no part or belong to another scene than the one asked for. Poses and sizes are copied
 * by value, so later steps do not change a snapshot.
 */
#include "engine/physics/physics_debug.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine::PhysicsDebug {

namespace {

const char* kindName(detail::ShapeKind k) {
    switch (k) {
        case detail::ShapeKind::Box: return "Box";
        case detail::ShapeKind::Sphere: return "Sphere";
        case detail::ShapeKind::Capsule: return "Capsule";
        case detail::ShapeKind::Hull: return "Hull";
    }
    // Reached only for a value outside the enum; having no default lets compilers warn about an
    // unhandled kind.
    return "?";
}

const char* roleName(detail::ColliderRole r) {
    switch (r) {
        case detail::ColliderRole::Static: return "Static";
        case detail::ColliderRole::Trigger: return "Trigger";
        case detail::ColliderRole::Proxy: return "Body";
        case detail::ColliderRole::Character: return "Character";
        case detail::ColliderRole::None: break;
    }
    return "None";
}

Snapshot take(std::optional<Scene> scene) {
    detail::PhysicsWorld& world = PhysicsSystem::get().world();
    // Without this, transforms written since the last sync would be missing from the poses read
    // below.
    world.sync();
    // An empty optional accepts every component, and testing it first keeps it from being
    // dereferenced.
    auto wanted = [&](const Component& c) { return !scene || c.gameObject().scene() == *scene; };
    Snapshot s;
    // A copy of the list, so sorting it leaves the world's own order alone.
    std::vector<Collider*> colliders = world.colliders();
    std::sort(colliders.begin(), colliders.end(), [](auto* a, auto* b) { return a->instanceId() < b->instanceId(); });
    for (Collider* c : colliders) {
        const detail::ColliderState& st = detail::PhysicsWorld::state(*c);
        // The role is tested before the collision object is read through its pointer.
        if (st.role == detail::ColliderRole::None || !wanted(*c)) continue;
        const btTransform& pose = st.object->getWorldTransform();
        const detail::ShapeDesc& d = st.geometry.desc;
        ColliderView v;
        v.collider = Ref<Collider>(c);
        v.object = c->gameObject().name();
        v.kind = kindName(d.kind);
        v.role = roleName(st.role);
        v.position = detail::fromBt(pose.getOrigin());
        v.rotation = detail::fromBt(pose.getRotation());
        v.halfExtents = d.halfExtents;
        v.radius = d.radius;
        // The segment plus both caps: halfSegment 0.5 and radius 0.25 give 2 * 0.75 = 1.5. Other
        // kinds report 0.
        v.height = d.kind == detail::ShapeKind::Capsule ? 2 * (d.halfSegment + d.radius) : 0;
        v.axis = d.axis;
        v.bounds = c->bounds();
        v.body = c->attachedRigidbody();
        s.colliders.push_back(v);
    }
    std::vector<Rigidbody*> bodies = world.bodies();
    std::sort(bodies.begin(), bodies.end(), [](auto* a, auto* b) { return a->instanceId() < b->instanceId(); });
    for (Rigidbody* b : bodies) {
        const detail::RigidbodyState& st = detail::PhysicsWorld::state(*b);
        if (!st.inWorld || !wanted(*b)) continue;
        // Bullet's body frame sits at the centre of mass, so the principal transform is undone to
        // get the object's pose. If it is a shift of (0, 1, 0) and the unrotated body is at (0, 5,
        // 0), the object is at (0, 4, 0).
        const btTransform pose = st.body->getWorldTransform() * st.principal.inverse();
        BodyView v;
        v.body = Ref<Rigidbody>(b);
        v.object = b->gameObject().name();
        v.position = detail::fromBt(pose.getOrigin());
        v.rotation = detail::fromBt(pose.getRotation());
        v.centerOfMass = b->worldCenterOfMass();
        v.velocity = b->velocity();
        v.angularVelocity = b->angularVelocity();
        v.mass = b->mass();
        v.kinematic = b->isKinematic();
        v.sleeping = b->isSleeping();
        v.colliderCount = st.compound->getNumChildShapes();
        s.bodies.push_back(v);
    }
    return s;
}

}  // namespace

Snapshot snapshot() { return take(std::nullopt); }
Snapshot snapshot(Scene scene) { return take(scene); }

// Colliders come before bodies, in snapshot order; the word "sleeping" ends a body's line only
// when it sleeps.
std::string toString(const Snapshot& s) {
    std::ostringstream out;
    for (const ColliderView& c : s.colliders)
        out << c.role << ' ' << c.kind << " '" << c.object << "' at " << c.position << '\n';
    for (const BodyView& b : s.bodies)
        out << (b.kinematic ? "kinematic" : "dynamic") << " body '" << b.object << "' at " << b.position << " velocity "
            << b.velocity << (b.sleeping ? " sleeping" : "") << '\n';
    return out.str();
}

}  // namespace engine::PhysicsDebug
