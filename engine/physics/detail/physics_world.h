#pragma once
// The physics world behind the components. Internal: only the physics sources include it, and it is
// the one place that names Bullet types.
//
// Every collider in the world owns one Bullet collision object with its own shape. Static colliders,
// triggers and character controllers are those objects; a collider that moves with a rigid body also
// lends its shape to the body's compound shape, and its own object (a "proxy") only serves queries
// and triggers. Queries use Bullet's broad phase for candidates and exact tests of our own
// (shape_geometry.h) for hits; trigger overlaps and character sweeps use Bullet's narrow phase.
//
// Collision filter groups keep the simulation's pairs to the ones that need contact response:
// bodies against everything solid, nothing else against anything.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/detail/shape_geometry.h"
#include "engine/physics/physics.h"

namespace engine {
class Collider;
class CharacterController;
class GameObject;
class Rigidbody;
class Joint;
}  // namespace engine

namespace engine::detail {

enum class ColliderRole { None, Static, Trigger, Proxy, Character };

enum FilterGroup : int {
    kGroupStatic = 1,
    kGroupBody = 2,  // dynamic bodies
    kGroupProxy = 4,
    kGroupTrigger = 8,
    kGroupCharacter = 16,
    kGroupKinematic = 32,  // kinematic bodies, which meet only dynamic ones
};

// Marks Bullet objects (user index) so callbacks can tell colliders from bodies.
enum ObjectKind : int { kKindCollider = 1, kKindBody = 2 };

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Vector3 p, Quaternion q) { return btTransform(toBt(q), toBt(p)); }

struct ColliderState {
    int index = -1;  // in PhysicsWorld::colliders_; -1 while not registered
    ColliderRole role = ColliderRole::None;  // None: registered, but not in the Bullet world
    ShapeGeometry geometry;                  // world placement, as of the last sync
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    Rigidbody* body = nullptr;      // the rigid body it moves with (proxies and triggers)
    btTransform localInBody;        // proxies: pose relative to the body's object
    std::string problem;            // why it is not in the world (warned once)
    uint64_t syncedWrites = 0;      // transformWrites when it was last synced
    bool shapeDirty = true;
    bool character = false;         // a character controller (kept to spare a cast per sync)
    // Whether a script on its object has a trigger callback, as of componentsAdded() == hearingFor.
    bool hearing = false;
    uint32_t hearingFor = 0;
};

struct RigidbodyState {
    int index = -1;  // in PhysicsWorld::bodies_; -1 while not registered
    bool inWorld = false;
    bool dirty = true;  // its colliders, mass or kind changed: rebuild the compound shape
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
    Vector3 lastPosition;    // the object's pose as the body last wrote it or was placed at
    Quaternion lastRotation;
    Vector3 angularAcceleration;  // Acceleration-mode torques, added over the next step
    // Force- and Acceleration-mode forces (the latter times the mass), applied at the next step: a
    // body rebuilt before it (a collider joined it) still receives them.
    Vector3 pendingForce;
    uint64_t placedWrites = 0;    // transformWrites when it was last placed
    std::string problem;
    uint32_t generation = 0;  // counts rebuilds; joints rebuild when it changes
    std::vector<Collider*> colliders;  // those it carries: their ColliderState::body is this body
};
struct JointState {
    int index = -1;  // in PhysicsWorld::joints_; -1 while not registered
    bool dirty = true;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;  // in the Bullet world when set
    Rigidbody* bodyA = nullptr;  // the bodies the constraint was built on (cleared with it)
    Rigidbody* bodyB = nullptr;
    uint32_t generationA = 0, generationB = 0;
    // The joint's frame on the connected side, kept across rebuilds so that the relation it holds
    // stays the one it started with: in the connected body's object frame, or in the world.
    btTransform connectedFrame = btTransform::getIdentity();
    int connectedId = -1;  // instance id of the body the frame belongs to; 0: the world; -1: none yet
    std::string problem;
};

// A swept hit of a character controller's capsule.
struct SweepHit {
    float distance = 0;
    Vector3 normal;
    Vector3 point;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- registration (components call these from their lifecycle hooks) ------------------------
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    // Re-reads the collider's fields and pose now.
    void refreshCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    void refreshBody(Rigidbody& b);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    void refreshJoint(Joint& j);

    // ---- frame -------------------------------------------------------------------------------
    // Brings Bullet up to date with the transforms and fields; re-reads the pose only of what moved.
    void sync();
    // sync() when any transform was written since the last one.
    void syncIfMoved() {
        if (syncedWrites_ != transformWrites) sync();
    }
    // After a component wrote only its own transform and placed its collider: when the world was up
    // to date before the write `writesBefore`, it still is.
    void ownWriteDone(uint64_t writesBefore) {
        if (syncedWrites_ == writesBefore) syncedWrites_ = transformWrites;
    }
    // One fixed step of `dt` seconds: sync, simulate, write bodies back, report trigger contacts.
    void step(float dt);

    // ---- queries -------------------------------------------------------------------------------
    struct QueryFilter {
        LayerMask mask = Physics::DefaultRaycastLayers;
        bool hitTriggers = true;
    };
    QueryFilter filter(LayerMask mask, QueryTriggerInteraction triggers) const;
    // radius 0: a ray. Closest hit, or every hit (one per collider, nearest first).
    std::optional<RaycastHit> castClosest(Vector3 origin, Vector3 dir, float radius, float maxDistance,
                                          const QueryFilter& f);
    std::vector<RaycastHit> castAll(Vector3 origin, Vector3 dir, float radius, float maxDistance,
                                    const QueryFilter& f);
    std::vector<Collider*> overlapSphere(Vector3 center, float radius, const QueryFilter& f, bool firstOnly);

    // ---- character controllers -----------------------------------------------------------------
    // Sweeps the controller's capsule (as last synced, moved to `from`) by `dir` × `distance` against
    // solid colliders outside its own hierarchy. Hits on surfaces the capsule moves away from are
    // ignored.
    std::optional<SweepHit> sweepCharacter(CharacterController& cc, Vector3 from, Vector3 dir, float distance);
    // The push that takes the capsule at `at` out of the solid colliders it overlaps (zero when none).
    Vector3 penetration(CharacterController& cc, Vector3 at);
    // Places the controller's Bullet object at its transform again.
    void placeCollider(Collider& c);

    // ---- settings and inspection ---------------------------------------------------------------
    bool queriesHitTriggers = true;
    Vector3 gravity() const { return gravity_; }
    void setGravity(Vector3 g);
    const std::vector<Collider*>& colliders() const { return colliders_; }
    const std::vector<Rigidbody*>& bodies() const { return bodies_; }
    btDiscreteDynamicsWorld& bullet() { return *dynamics_; }
    static ColliderState& state(Collider& c);
    static const ColliderState& state(const Collider& c);
    static JointState& state(Joint& j);
    static RigidbodyState& state(Rigidbody& b);
    static const RigidbodyState& state(const Rigidbody& b);

private:
    void syncCollider(Collider& c);
    void applyMaterial(Collider& c);
    void enterWorld(Collider& c, ColliderRole role);
    void leaveWorld(Collider& c);
    void buildShape(Collider& c);
    Rigidbody* findBody(const GameObject& go) const;
    bool accepts(const btCollisionObject* obj, const QueryFilter& f) const;
    float castLimit(Vector3 origin, float maxDistance) const;
    void endPairsOf(Collider& c);
    void updateTriggers();
    void addToWorld(Rigidbody& b);
    bool hearsTriggers(Collider& c);
    void rebuildBody(Rigidbody& b);
    void placeBody(Rigidbody& b);
    void resyncCollidersUnder(const GameObject& root);
    std::vector<Collider*> collidersUnder(const GameObject& root) const;
    void setColliderBody(Collider& c, Rigidbody* body);
    void markBodyDirty(Rigidbody* b);
    void applyDrag(float dt);
    void writeBack();
    void syncJoint(Joint& j, bool warn);
    void dropConstraint(Joint& j);

    struct Pair {
        Ref<Collider> a, b;  // a has the lower instance id
        uint64_t seenStep = 0;
    };
    struct PendingContact {
        enum Kind { Enter, Stay, Exit } kind;
        Ref<Collider> a, b;
    };

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<Collider*> colliders_;  // registered, swap-removed
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    std::unordered_map<const GameObject*, Rigidbody*> bodyByObject_;
    bool jointsDirty_ = true;  // a joint or the bodies it holds changed since the joints were synced
    std::map<std::pair<int, int>, Pair> pairs_;  // trigger contacts, by the two instance ids
    std::vector<PendingContact> pendingExits_;   // pairs ended by a collider leaving the world
    uint64_t stepCount_ = 0;
    uint64_t syncedWrites_ = ~uint64_t(0);
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace engine::detail
