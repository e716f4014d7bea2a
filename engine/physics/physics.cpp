/*
 * Forwards queries and settings to the current runtime's physics world. Each query combines its
 * layer mask and trigger option into one filter; rays and sphere sweeps then share the same world
 * casts, a ray being a cast of radius 0. The overloads that take a Ray, or no hit, unpack their
 * arguments and call the fuller version, so they follow the same rules.
 */
#include "engine/physics/physics.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

GameObject* RaycastHit::gameObject() const {
    // The hit stores only the collider; object, transform and body are looked up when asked for,
    // and are null if the collider no longer resolves.
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

Ref<Rigidbody> RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : Ref<Rigidbody>();
}

namespace Physics {

namespace {
// The system is created on first use, so even reading a setting can bring the world into being.
detail::PhysicsWorld& world() { return PhysicsSystem::get().world(); }
}  // namespace

bool queriesHitTriggers() { return world().queriesHitTriggers; }
void setQueriesHitTriggers(bool hit) { world().queriesHitTriggers = hit; }
Vector3 gravity() { return world().gravity(); }
void setGravity(Vector3 g) {
    if (g.isFinite()) world().setGravity(g);
}
void syncTransforms() { world().sync(); }

bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
             QueryTriggerInteraction triggers) {
    detail::PhysicsWorld& w = world();
    auto found = w.castClosest(origin, direction, 0.0f, maxDistance, w.filter(layerMask, triggers));
    // A miss clears the hit, so nothing from an earlier query is left in it.
    hit = found ? *found : RaycastHit{};
    return found.has_value();
}

bool raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
             QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    return raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                                   QueryTriggerInteraction triggers) {
    detail::PhysicsWorld& w = world();
    return w.castAll(origin, direction, 0.0f, maxDistance, w.filter(layerMask, triggers));
}

bool sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                LayerMask layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the radius test, so the early return also leaves an empty hit.
    hit = RaycastHit{};
    // This form also refuses NaN. A radius of 0 would otherwise turn the sweep into a plain ray.
    if (!(radius > 0.0f)) return false;
    detail::PhysicsWorld& w = world();
    auto found = w.castClosest(origin, direction, radius, maxDistance, w.filter(layerMask, triggers));
    if (found) hit = *found;
    return found.has_value();
}

bool sphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                QueryTriggerInteraction triggers) {
    return sphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool checkSphere(Vector3 position, float radius, LayerMask layerMask, QueryTriggerInteraction triggers) {
    detail::PhysicsWorld& w = world();
    return !w.overlapSphere(position, radius, w.filter(layerMask, triggers), true).empty();
}

// The default mask differs from checkSphere(): a collider on layer 2 can be listed here while
// checkSphere() with its default mask passes it over.
std::vector<Ref<Collider>> overlapSphere(Vector3 position, float radius, LayerMask layerMask,
                                         QueryTriggerInteraction triggers) {
    detail::PhysicsWorld& w = world();
    std::vector<Ref<Collider>> out;
    for (Collider* c : w.overlapSphere(position, radius, w.filter(layerMask, triggers), false)) out.emplace_back(c);
    return out;
}

}  // namespace Physics
}  // namespace engine
