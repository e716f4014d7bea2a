#pragma once
// Physics queries and world settings.
//
// Queries see every collider where its transform is now: a query first re-reads the poses when any
// transform was written since the world last did.
//
// Layer masks are one-way: a query hits a collider when the mask contains the layer of the
// collider's object. Triggers: a query with QueryTriggerInteraction::UseGlobal (the default) follows
// queriesHitTriggers(), which is true unless set otherwise, so by default casts and overlaps report
// trigger colliders too; Ignore skips them and Collide reports them whatever the setting.

#include <cstdint>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/math/geometry.h"
#include "engine/math/mathf.h"
#include "engine/math/vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Ref<Collider> collider;  // null when nothing was hit
    Vector3 point;           // on the collider's surface
    Vector3 normal;          // the surface normal there, unit length
    float distance = 0;      // along the query's direction from its origin

    // The hit collider's object and transform; null without a collider.
    GameObject* gameObject() const;
    Transform* transform() const;
    Ref<Rigidbody> rigidbody() const;
};

namespace Physics {

inline constexpr int IgnoreRaycastLayer = 2;
// Every layer but "Ignore Raycast": the default mask of casts.
inline constexpr int32_t DefaultRaycastLayers = ~(int32_t(1) << IgnoreRaycastLayer);
inline constexpr int32_t AllLayers = -1;

bool queriesHitTriggers();
void setQueriesHitTriggers(bool hit);
// World gravity for rigid bodies, units per second squared. Default (0, -9.81, 0).
Vector3 gravity();
void setGravity(Vector3 gravity);
// Re-reads every collider's and body's transform now (queries and steps do it by themselves).
void syncTransforms();

// The closest collider along the ray within maxDistance. A zero or non-finite direction, a
// non-positive maxDistance or a non-finite origin hits nothing. A ray that starts inside a collider
// does not hit that collider. The direction need not be normalised; an infinite maxDistance reaches
// every collider in the world.
bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = mathf::Infinity,
             LayerMask layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool raycast(Vector3 origin, Vector3 direction, float maxDistance = mathf::Infinity,
             LayerMask layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = mathf::Infinity,
             LayerMask layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every collider along the ray (one hit each), nearest first; the same rules as raycast.
std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance = mathf::Infinity,
                                   LayerMask layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Sweeps a sphere of `radius` [Limit: > 0] from `origin` along `direction`; the first collider it
// touches. `distance` is how far the sphere's centre travelled; `point` is the contact point on the
// collider. Colliders that overlap the sphere at its start are not hit. Otherwise the rules of
// raycast.
bool sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                float maxDistance = mathf::Infinity, LayerMask layerMask = DefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool sphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = mathf::Infinity,
                LayerMask layerMask = DefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Whether any collider overlaps (or touches) the sphere. A non-positive or non-finite radius or
// position overlaps nothing.
bool checkSphere(Vector3 position, float radius, LayerMask layerMask = DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every collider overlapping (or touching) the sphere, in the order the colliders were created.
std::vector<Ref<Collider>> overlapSphere(Vector3 position, float radius, LayerMask layerMask = AllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

}  // namespace Physics
}  // namespace engine
