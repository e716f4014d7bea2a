/*
 * Keeps a Bullet world in step with the engine's colliders, rigid bodies and joints, and answers
 * queries from it. A collider gets its own collision object; one under a rigid body is a proxy for
 * queries and triggers, while its shape also joins the body's compound, which does the colliding.
 * sync() works in a fixed order: colliders mark bodies dirty, bodies are rebuilt and placed, then
 * joints are rebuilt on them. step() syncs, simulates, writes poses back, syncs again and then
 * works out the trigger contacts. Registration lists hold plain pointers, and an index of -1 in a
 * component's state means unregistered.
 */
#include "engine/physics/detail/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/script_behaviour.h"

namespace engine::detail {

namespace {
// Removes list[index] in constant time by moving the last entry into its place; `indexOf` gives the
// moved entry's stored index, which follows it.
template <class T, class IndexOf>
void swapRemove(std::vector<T*>& list, int index, IndexOf indexOf) {
    // The list must not be empty and index must be valid. When the removed entry is itself the
    // last one, this writes its old index back, so callers set the index to -1 only afterwards.
    T* last = list.back();
    list[static_cast<size_t>(index)] = last;
    indexOf(*last) = index;
    list.pop_back();
}
}  // namespace

namespace {

btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Friction 0.6 against 0.2 gives 0.4. Bullet's own rule multiplies the two values.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

bool finiteRotation(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

Collider* colliderOf(const btCollisionObject* obj) {
    // Rigid bodies also store a user pointer, but to a Rigidbody; the user index tells the two
    // apart and must be tested before the cast.
    if (!obj || obj->getUserIndex() != kKindCollider) return nullptr;
    return static_cast<Collider*>(obj->getUserPointer());
}

// True when `go` is `root` or one of its descendants.
bool inHierarchyOf(const GameObject& go, const GameObject& root) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (t == &root.transform()) return true;
    return false;
}

int groupOf(ColliderRole role) {
    switch (role) {
        case ColliderRole::Static: return kGroupStatic;
        case ColliderRole::Trigger: return kGroupTrigger;
        case ColliderRole::Proxy: return kGroupProxy;
        case ColliderRole::Character: return kGroupCharacter;
        case ColliderRole::None: break;
    }
    return 0;
}

// Only bodies need contact pairs from the broad phase; queries and triggers ask the broad phase
// directly.
int maskOf(ColliderRole role) {
    // Bullet makes a pair only when each side's mask holds the other's group. Proxies and triggers
    // get 0, so they never enter the simulation's pairs; the body's compound collides in a proxy's
    // place.
    switch (role) {
        case ColliderRole::Static:
        case ColliderRole::Character: return kGroupBody;
        default: return 0;
    }
}

bool solidRole(ColliderRole r) {
    // Triggers are left out, so they never block a character. Proxies count, and they are how a
    // character meets rigid bodies.
    return r == ColliderRole::Static || r == ColliderRole::Proxy || r == ColliderRole::Character;
}

struct CandidateCollector : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        // Collects by bounds only; the exact shape test comes after the tree walk. Returning true
        // lets the walk go on.
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace

// ---- construction -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    // Each part is handed raw pointers to the ones made before it, and the dynamics world refers
    // to all four, so they must outlive it.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    // Pairs matter only to the simulation step, which finds them all at once; a collider we move
    // then only updates its bounds instead of searching for pairs at every move.
    broadphase_->m_deferedcollide = true;
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    dynamics_->setGravity(toBt(gravity_));
    // Static objects change their bounds only when we move them, and then we update them ourselves.
    dynamics_->setForceUpdateAllAabbs(false);
    // These two hooks are globals in Bullet, so they apply to every Bullet world in the process.
    gCalculateCombinedFrictionCallback = &averageFriction;
    gCalculateCombinedRestitutionCallback = &averageRestitution;
}

PhysicsWorld::~PhysicsWorld() {
    // Joints go first, because their constraints refer to bodies that are removed further down.
    for (Joint* j : joints_) {
        dropConstraint(*j);
        state(*j).index = -1;
    }
    joints_.clear();
    // Components outliving the world (they should not) find themselves unregistered.
    for (Collider* c : colliders_) {
        ColliderState& st = state(*c);
        if (st.role != ColliderRole::None) dynamics_->removeCollisionObject(st.object.get());
        st.role = ColliderRole::None;
        st.index = -1;
        st.body = nullptr;
    }
    colliders_.clear();
    for (Rigidbody* b : bodies_) {
        RigidbodyState& st = state(*b);
        if (st.inWorld) dynamics_->removeRigidBody(st.body.get());
        st.inWorld = false;
        st.index = -1;
        st.colliders.clear();
    }
    bodies_.clear();
}

ColliderState& PhysicsWorld::state(Collider& c) { return *c.state_; }
const ColliderState& PhysicsWorld::state(const Collider& c) { return *c.state_; }
RigidbodyState& PhysicsWorld::state(Rigidbody& b) { return *b.state_; }
JointState& PhysicsWorld::state(Joint& j) { return *j.state_; }
const RigidbodyState& PhysicsWorld::state(const Rigidbody& b) { return *b.state_; }

void PhysicsWorld::setGravity(Vector3 g) {
    gravity_ = g;
    dynamics_->setGravity(toBt(g));
    for (Rigidbody* b : bodies_) {
        btRigidBody& body = *state(*b).body;
        // Set body by body, because rebuildBody flags each one to ignore the world's gravity,
        // which is what lets useGravity differ between them. A sleeping body would not feel the
        // change, hence the activation.
        body.setGravity(b->useGravity() ? toBt(g) : btVector3(0, 0, 0));
        body.activate();
    }
}

// ---- colliders ----------------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    ColliderState& st = state(c);
    if (st.index >= 0) return;
    // The index is both the place in colliders_ and the sign of being registered. A collider with
    // an invalid shape stays registered without being in the world, so later syncs can try it
    // again.
    st.index = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    st.shapeDirty = true;
    // Cached here so that syncCollider needs no cast each time it picks a role.
    st.character = dynamic_cast<CharacterController*>(&c) != nullptr;
    syncCollider(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    ColliderState& st = state(c);
    if (st.index < 0) return;
    // Leaving comes first, while st.body is still set: the body must be marked dirty to drop this
    // shape from its compound. Only then is the link to the body cut.
    leaveWorld(c);
    swapRemove(colliders_, st.index, [this](Collider& e) -> int& { return state(e).index; });
    st.index = -1;
    setColliderBody(c, nullptr);
    // Forgetting the problem lets the warning appear again if the collider is enabled later with
    // the same fault.
    st.problem.clear();
}

void PhysicsWorld::setColliderBody(Collider& c, Rigidbody* body) {
    ColliderState& st = state(c);
    if (st.body == body) return;
    // The link runs both ways: st.body here and the body's colliders list there. Changing it only
    // through this function keeps the two in agreement.
    if (st.body) std::erase(state(*st.body).colliders, &c);
    st.body = body;
    if (body) state(*body).colliders.push_back(&c);
}

void PhysicsWorld::refreshCollider(Collider& c) {
    ColliderState& st = state(c);
    if (st.index < 0) return;
    st.shapeDirty = true;
    // The body's compound refers to the shape that is about to be replaced, so the body has to be
    // rebuilt before the next simulation; sync does this ahead of stepping.
    if (st.role == ColliderRole::Proxy) markBodyDirty(st.body);
    syncCollider(c);
}

void PhysicsWorld::placeCollider(Collider& c) {
    if (state(c).index >= 0) syncCollider(c);
}

Rigidbody* PhysicsWorld::findBody(const GameObject& go) const {
    if (bodyByObject_.empty()) return nullptr;
    // Walks up from the object itself, so the nearest body wins: a collider below two nested
    // bodies belongs to the lower one.
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        auto it = bodyByObject_.find(&t->gameObject());
        if (it != bodyByObject_.end()) return it->second;
    }
    return nullptr;
}

void PhysicsWorld::syncCollider(Collider& c) {
    ColliderState& st = state(c);
    // Records the transform write count this pose was read at; sync compares against it to skip
    // colliders that have not moved since.
    st.syncedWrites = transformWrites;
    GameObject& go = c.gameObject();
    const Transform& t = go.transform();
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    const Vector3 scale = t.lossyScale();

    std::string problem;
    ShapeDesc desc;
    if (!pos.isFinite() || !finiteRotation(rot)) {
        // An absolute scale below 1e-6 on an axis counts as zero, since the shape would collapse
        // and the transform could not be inverted.
        problem = "its object's position or rotation is not finite";
    } else if (!scale.isFinite() || std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f ||
               std::fabs(scale.z) < 1e-6f) {
        problem = "its object's scale is zero on an axis (not invertible)";
    } else if (!c.describe(scale, desc, problem) && problem.empty()) {
        problem = "its shape is not valid";
    }
    if (!problem.empty()) {
        // The warning is logged only when the text differs from the last problem, so a collider
        // that stays broken does not log at every step.
        if (problem != st.problem)
            Log::warning(c.classInfo().name + " on '" + go.name() + "': " + problem + "; it takes part in no physics");
        st.problem = problem;
        // Takes it out of the world but leaves st.body as it is. That is why rebuildBody filters
        // by the proxy role and removeBody clears leftover links itself.
        leaveWorld(c);
        return;
    }
    st.problem.clear();

    Rigidbody* body = findBody(go);
    // The order decides: a character controller stays a character even under a rigid body or with
    // the trigger switch on, and a trigger under a body stays a trigger and adds nothing to the
    // body's compound.
    const ColliderRole role = st.character ? ColliderRole::Character
                              : c.isTrigger() ? ColliderRole::Trigger
                              : body          ? ColliderRole::Proxy
                                              : ColliderRole::Static;
    ShapeGeometry geo;
    geo.desc = desc;
    // An upright shape drops the object's rotation, but its centre still turns with the object.
    // With the object at (0, 5, 0), rotated 90 degrees about Z, a centre of (0, 1, 0) lands at
    // (-1, 5, 0).
    geo.rotation = desc.upright ? Quaternion::identity() : rot;
    geo.position = pos + rot * desc.center;

    const bool rebuild = st.shapeDirty || !st.shape || !desc.sameShape(st.geometry.desc);
    // Groups and flags are set only on entry, so a new shape, role or body means leaving and
    // entering again. This must come before setColliderBody, so that the old body is the one
    // marked dirty. Leaving also ends trigger pairs: a rebuild during an overlap gives an exit and
    // then a new enter.
    if (rebuild || role != st.role || body != st.body) leaveWorld(c);
    // Compared with the old geometry, so this has to run before the next statement overwrites it.
    const bool moved = !(geo.position.x == st.geometry.position.x && geo.position.y == st.geometry.position.y &&
                         geo.position.z == st.geometry.position.z && geo.rotation.x == st.geometry.rotation.x &&
                         geo.rotation.y == st.geometry.rotation.y && geo.rotation.z == st.geometry.rotation.z &&
                         geo.rotation.w == st.geometry.rotation.w);
    st.geometry = std::move(geo);
    setColliderBody(c, body);
    // Reads the description from st.geometry, which is why it follows the assignment above.
    if (rebuild) buildShape(c);

    applyMaterial(c);

    if (role == ColliderRole::Proxy) {
        // Its place in the body's shape, relative to the body's object.
        const Transform& bt = body->transform();
        const btTransform rel = toBt(bt.position(), bt.rotation()).inverseTimes(toBt(st.geometry.position, st.geometry.rotation));
        const btVector3 dp = rel.getOrigin() - st.localInBody.getOrigin();
        // Both q and -q stand for the same rotation, so the test below takes the absolute value of
        // the dot product.
        const btQuaternion r0 = rel.getRotation(), r1 = st.localInBody.getRotation();
        // Transform round trips leave float noise that grows with the distance from the origin.
        const btScalar tolerance = btScalar(1e-5) * (1 + bt.position().magnitude());
        // At 1000 units from the origin the tolerance is about 0.01 units; the rotation may differ
        // by about 0.16 degrees. Without this slack, a body that merely moves could have its
        // compound rebuilt over rounding noise. A collider that has just left the world has no
        // role and is always recorded afresh.
        if (st.role != ColliderRole::Proxy || dp.length2() > tolerance * tolerance ||
            std::fabs(r0.dot(r1)) < btScalar(1 - 1e-6)) {
            st.localInBody = rel;
            markBodyDirty(body);
        }
    }

    // The role is None on the first sync and after leaving above; enterWorld then sets the pose
    // itself, so only a collider that stayed in needs the move below.
    if (st.role == ColliderRole::None) {
        enterWorld(c, role);
    } else if (moved) {
        const btTransform pose = toBt(st.geometry.position, st.geometry.rotation);
        st.object->setWorldTransform(pose);
        st.object->setInterpolationWorldTransform(pose);
        // Needed after each move, because Bullet does not refresh the bounds of sleeping objects
        // by itself.
        dynamics_->updateSingleAabb(st.object.get());
    }
}

// Materials are assets whose values scripts may change at any time: they are read at every sync
// (without one, the defaults change only through setMaterial, which syncs).
void PhysicsWorld::applyMaterial(Collider& c) {
    ColliderState& st = state(c);
    // A collider whose shape has never been valid has no collision object yet, and sync can still
    // call this for it.
    if (!st.object) return;
    const PhysicMaterial* mat = c.material().get();
    // Negative friction is raised to 0 and bounciness is held to 0..1. The defaults, 0.6 and 0,
    // are repeated in rebuildBody and must match there.
    st.object->setFriction(mat ? std::max(0.0f, mat->friction) : 0.6f);
    st.object->setRestitution(mat ? mathf::clamp01(mat->bounciness) : 0.0f);
}

void PhysicsWorld::buildShape(Collider& c) {
    ColliderState& st = state(c);
    const ShapeDesc& d = st.geometry.desc;
    std::unique_ptr<btCollisionShape> shape;
    switch (d.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(toBt(d.halfExtents));
            const float smallest = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
            // The margin scales down for thin boxes: half extents of (1, 0.05, 1) give 0.2 * 0.05
            // = 0.01 instead of 0.04. Bullet keeps the outer size the same when the margin
            // changes.
            box->setMargin(std::min(btScalar(0.04), btScalar(0.2) * smallest));
            shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere: shape = std::make_unique<btSphereShape>(d.radius); break;
        case ShapeKind::Capsule:
            // Bullet's capsule height is the distance between the cap centres, without the caps:
            // radius 0.5 and half segment 0.5 pass 1 for a capsule 2 units tall.
            if (d.axis == 0) shape = std::make_unique<btCapsuleShapeX>(d.radius, 2 * d.halfSegment);
            else if (d.axis == 2) shape = std::make_unique<btCapsuleShapeZ>(d.radius, 2 * d.halfSegment);
            else shape = std::make_unique<btCapsuleShape>(d.radius, 2 * d.halfSegment);
            break;
        case ShapeKind::Hull: {
            auto hull = std::make_unique<btConvexHullShape>();
            if (d.hull)
                for (const Vector3& v : d.hull->vertices) hull->addPoint(toBt(v), false);
            hull->recalcLocalAabb();
            hull->setMargin(btScalar(0.005));
            shape = std::move(hull);
            break;
        }
    }
    shape->setUserPointer(&c);
    // The collision object is made once and kept through later rebuilds; only its shape changes.
    if (!st.object) {
        st.object = std::make_unique<btCollisionObject>();
        st.object->setUserPointer(&c);
        st.object->setUserIndex(kKindCollider);
    }
    // The object takes the new shape before the old one is destroyed by the assignment below, so
    // it never points at a freed shape.
    st.object->setCollisionShape(shape.get());
    st.shape = std::move(shape);
    st.shapeDirty = false;
}

void PhysicsWorld::enterWorld(Collider& c, ColliderRole role) {
    ColliderState& st = state(c);
    btCollisionObject& obj = *st.object;
    // The object is reused between roles, so the bits of its last role are cleared before new ones
    // are set.
    int flags = obj.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (role == ColliderRole::Character) {
        // Kinematic with contact response: dynamic bodies collide with the character, but the
        // solver never moves it.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        obj.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Triggers and proxies exist in the broad phase for lookups alone and must not push
        // anything.
        if (role != ColliderRole::Static) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Asleep: Bullet then leaves their bounds alone; we update them when they move.
        obj.forceActivationState(ISLAND_SLEEPING);
    }
    obj.setCollisionFlags(flags);
    const btTransform pose = toBt(st.geometry.position, st.geometry.rotation);
    obj.setWorldTransform(pose);
    obj.setInterpolationWorldTransform(pose);
    dynamics_->addCollisionObject(&obj, groupOf(role), maskOf(role));
    st.role = role;
    if (role == ColliderRole::Proxy) markBodyDirty(st.body);
}

void PhysicsWorld::leaveWorld(Collider& c) {
    ColliderState& st = state(c);
    if (st.role == ColliderRole::None) return;
    dynamics_->removeCollisionObject(st.object.get());
    // Must run before the role is reset, since the role tells whether the body's compound contains
    // this shape.
    if (st.role == ColliderRole::Proxy) markBodyDirty(st.body);
    st.role = ColliderRole::None;
    endPairsOf(c);
}

void PhysicsWorld::sync() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        const ColliderState& st = state(c);
        // shapeSourceChanged() catches changes that no transform write shows, such as an edited
        // mesh. A collider that needs no sync still has its material re-read, because the asset's
        // values may have changed.
        if (st.shapeDirty || c.shapeSourceChanged() || movedSince(c.transform(), st.syncedWrites)) syncCollider(c);
        else if (c.material()) applyMaterial(c);
    }
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& b = *bodies_[i];
        RigidbodyState& st = state(b);
        // Rebuilding comes before placing, because placeBody uses the principal frame that
        // rebuildBody works out.
        if (st.dirty) rebuildBody(b);
        // A body outside the world is tried at every sync, so it returns as soon as its pose is
        // finite.
        if (!st.inWorld || movedSince(b.transform(), st.placedWrites)) placeBody(b);
    }
    if (jointsDirty_) {
        jointsDirty_ = false;
        // Runs last, because syncJoint needs to know which bodies are in the world and their
        // current generations. Here warnings are on: by now all bodies of this step have been
        // added.
        for (size_t i = 0; i < joints_.size(); ++i) syncJoint(*joints_[i], true);
    }
    syncedWrites_ = transformWrites;
}

void PhysicsWorld::step(float dt) {
    // Raised before updateTriggers, which marks every pair it sees with this number to tell old
    // sightings from new.
    ++stepCount_;
    sync();
    // Without rigid bodies there is nothing to simulate: colliders only meet queries and triggers.
    if (!bodies_.empty()) {
        applyDrag(dt);
        // With zero substeps allowed, Bullet advances by exactly one step of dt, with no
        // accumulator and no interpolation.
        dynamics_->stepSimulation(dt, 0, dt);
        writeBack();
        // The write-back moved transforms, so proxies and other colliders must follow before
        // triggers are tested against their places.
        sync();
    }
    updateTriggers();
}

// ---- rigid bodies -------------------------------------------------------------------------------

void PhysicsWorld::markBodyDirty(Rigidbody* b) {
    // A static collider has no body, so null is accepted and ignored.
    if (b) state(*b).dirty = true;
}

// The registered colliders on `root` and below, in registration order.
std::vector<Collider*> PhysicsWorld::collidersUnder(const GameObject& root) const {
    std::vector<Collider*> out;
    std::vector<const Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        for (const auto& comp : t->gameObject().components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && state(*c).index >= 0) out.push_back(c);
        for (const Transform* k : t->children()) stack.push_back(k);
    }
    // The walk's order depends on the hierarchy; sorting by index makes the result independent of
    // it.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return state(*a).index < state(*b).index; });
    return out;
}

void PhysicsWorld::resyncCollidersUnder(const GameObject& root) {
    for (Collider* c : collidersUnder(root)) syncCollider(*c);
}

void PhysicsWorld::addBody(Rigidbody& b) {
    RigidbodyState& st = state(b);
    if (st.index >= 0) return;
    GameObject& go = b.gameObject();
    // One body per object: the second keeps index -1, so removeBody and refreshBody ignore it.
    if (bodyByObject_.count(&go)) {
        Log::warning("'" + go.name() + "' has a second rigid body; it takes part in no physics");
        return;
    }
    st.index = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    bodyByObject_[&go] = &b;
    if (!st.body) {
        st.compound = std::make_unique<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, st.compound.get(), btVector3(1, 1, 1));
        st.body = std::make_unique<btRigidBody>(info);
        st.body->setUserPointer(&b);
        st.body->setUserIndex(kKindBody);
        st.body->setSleepingThresholds(btScalar(0.05), btScalar(0.05));
    }
    st.body->setLinearVelocity(btVector3(0, 0, 0));
    st.body->setAngularVelocity(btVector3(0, 0, 0));
    st.angularAcceleration = Vector3::zero();
    st.dirty = true;
    // Needs the bodyByObject_ entry made above, as findBody looks there. Static colliders under
    // the object now become proxies, or move over from a body further up, and rebuildBody then
    // finds them in st.colliders.
    resyncCollidersUnder(go);
    rebuildBody(b);
    placeBody(b);
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    RigidbodyState& st = state(b);
    if (st.index < 0) return;
    // Bullet's constraints refer to their bodies: none may outlive this one in the world.
    for (Joint* j : joints_) {
        const JointState& js = state(*j);
        if (js.bodyA == &b || js.bodyB == &b) dropConstraint(*j);
    }
    if (st.inWorld) dynamics_->removeRigidBody(st.body.get());
    st.inWorld = false;
    // Joints that used this body are settled at the next sync: those on its object hold nothing,
    // while those that had it as the connected body are held to the world.
    jointsDirty_ = true;
    st.pendingForce = Vector3::zero();
    swapRemove(bodies_, st.index, [this](Rigidbody& e) -> int& { return state(e).index; });
    st.index = -1;
    st.problem.clear();
    // Erased before the colliders are synced, or findBody would hand them this same body again.
    bodyByObject_.erase(&b.gameObject());
    // Its colliders become static, or join a body further up; one that cannot be placed now holds
    // no body until it can.
    const std::vector<Collider*> attached = st.colliders;
    // Iterates over a copy, because syncCollider takes entries out of st.colliders through
    // setColliderBody.
    for (Collider* c : attached) syncCollider(*c);
    for (Collider* c : attached)
        if (state(*c).body == &b) setColliderBody(*c, nullptr);
}

void PhysicsWorld::refreshBody(Rigidbody& b) {
    if (state(b).index < 0) return;
    rebuildBody(b);
    placeBody(b);
}

namespace {
float shapeVolume(const ShapeDesc& d) {
    switch (d.kind) {
        case ShapeKind::Box: return 8 * d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
        case ShapeKind::Sphere: return 4.0f / 3 * mathf::PI * d.radius * d.radius * d.radius;
        case ShapeKind::Capsule:
            // A cylinder between the cap centres plus one sphere for the two caps: radius 0.5 and
            // half segment 0.5 give about 1.309.
            return mathf::PI * d.radius * d.radius * (2 * d.halfSegment + 4.0f / 3 * d.radius);
        case ShapeKind::Hull: return d.hull ? d.hull->volume() : 0;
    }
    return 0;
}
}  // namespace

// The compound shape from the body's colliders; the centre of mass and inertia from their volumes.
void PhysicsWorld::rebuildBody(Rigidbody& b) {
    RigidbodyState& st = state(b);
    st.dirty = false;
    // A new generation makes syncJoint rebuild the joints on this body, since their frames were
    // worked out from the old centre of mass.
    ++st.generation;
    jointsDirty_ = true;
    std::vector<Collider*> parts;
    for (Collider* c : st.colliders)
        if (state(*c).role == ColliderRole::Proxy) parts.push_back(c);
    // Sorted by instance id so that the compound, and the part whose material is used below, do
    // not depend on the order in which colliders were attached.
    std::sort(parts.begin(), parts.end(), [](const Collider* x, const Collider* y) { return x->instanceId() < y->instanceId(); });

    btCompoundShape& compound = *st.compound;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    // The comparison is false for NaN, so zero, negative, NaN and infinite masses all become 1.
    const float mass = b.mass() > 0.0f && std::isfinite(b.mass()) ? b.mass() : 1.0f;  // data may hold anything
    btVector3 inertia(btScalar(0.1) * mass, btScalar(0.1) * mass, btScalar(0.1) * mass);  // a 0.5 radius ball
    st.principal.setIdentity();
    if (!parts.empty()) {
        std::vector<btScalar> masses;
        float total = 0;
        for (Collider* c : parts) total += shapeVolume(state(*c).geometry.desc);
        for (Collider* c : parts) {
            const float v = shapeVolume(state(*c).geometry.desc);
            // Mass is shared by volume: with mass 18 and volumes 8 and 1, the parts get 16 and 2.
            // If all volumes are 0 the parts share equally, which avoids dividing by zero.
            masses.push_back(total > 0 ? mass * v / total : mass / static_cast<float>(parts.size()));
            compound.addChildShape(state(*c).localInBody, state(*c).shape.get());
        }
        btVector3 principalInertia;
        // Bullet wants a body's origin at its centre of mass with a diagonal inertia. st.principal
        // becomes that frame relative to the object, and every exchange of poses between object
        // and body goes through it.
        compound.calculatePrincipalAxisTransform(masses.data(), st.principal, principalInertia);
        // Children were added relative to the object; they are now expressed relative to the
        // principal frame, which leaves them in the same place in the world. Bounds are
        // recalculated once after the loop.
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            compound.updateChildTransform(i, st.principal.inverseTimes(state(*parts[size_t(i)]).localInBody), false);
        compound.recalculateLocalAabb();
        // A degenerate result, with zero on some axis, is ignored and the fallback inertia stays.
        if (principalInertia.x() > 0 && principalInertia.y() > 0 && principalInertia.z() > 0) inertia = principalInertia;
        // Bullet has one friction and one restitution per body, so the part with the lowest
        // instance id decides for all of them.
        const PhysicMaterial* mat = parts.front()->material().get();
        st.body->setFriction(mat ? std::max(0.0f, mat->friction) : 0.6f);
        st.body->setRestitution(mat ? mathf::clamp01(mat->bounciness) : 0.0f);
    }

    btRigidBody& body = *st.body;
    const bool wasInWorld = st.inWorld;
    // Taken out before the changes, because the groups chosen in addToWorld depend on whether the
    // body is kinematic.
    if (wasInWorld) dynamics_->removeRigidBody(&body);
    st.inWorld = false;
    body.setCollisionShape(&compound);
    // Both bits are cleared because Bullet's setMassProps also sets the static bit when the mass
    // is 0, as it is in the kinematic branch.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.isKinematic()) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        body.setMassProps(mass, inertia);
        // A body that was kinematic still has deactivation disabled; without this it could never
        // fall asleep as a dynamic one.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    // Must be set before addToWorld, since Bullet otherwise gives the body the world's gravity on
    // entry and switching useGravity off would have no effect.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(b.useGravity() ? toBt(gravity_) : btVector3(0, 0, 0));
    // Bullet's own damping stays at zero, because applyDrag does the slowing.
    body.setDamping(0, 0);
    body.updateInertiaTensor();
    if (wasInWorld) {
        // The principal frame may have shifted, so the body's pose is derived again from the
        // object's last placed pose. Using that pose rather than the transform's current one
        // leaves a later transform write for placeBody to detect.
        const btTransform pose = toBt(st.lastPosition, st.lastRotation) * st.principal;
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        addToWorld(b);
    }
}

// Two kinematic bodies never push each other: they are kept out of each other's pairs.
void PhysicsWorld::addToWorld(Rigidbody& b) {
    RigidbodyState& st = state(b);
    // The masks name neither proxies nor triggers, so a body does not collide with the proxies of
    // its own parts. Kinematic bodies pair with dynamic ones only.
    if (b.isKinematic()) dynamics_->addRigidBody(st.body.get(), kGroupKinematic, kGroupBody);
    else dynamics_->addRigidBody(st.body.get(), kGroupBody, kGroupStatic | kGroupBody | kGroupCharacter | kGroupKinematic);
    st.inWorld = true;
    jointsDirty_ = true;
}

void PhysicsWorld::placeBody(Rigidbody& b) {
    RigidbodyState& st = state(b);
    st.placedWrites = transformWrites;
    const Transform& t = b.transform();
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    if (!pos.isFinite() || !finiteRotation(rot)) {
        const std::string problem = "its object's position or rotation is not finite";
        if (st.problem != problem)
            Log::warning("Rigidbody on '" + b.gameObject().name() + "': " + problem + "; it takes part in no physics");
        st.problem = problem;
        // Joints are marked dirty below so that none keeps holding a body that has left the world.
        if (st.inWorld) dynamics_->removeRigidBody(st.body.get());
        st.inWorld = false;
        jointsDirty_ = true;
        return;
    }
    st.problem.clear();
    btRigidBody& body = *st.body;
    const btTransform pose = toBt(pos, rot) * st.principal;
    // An exact comparison works here because writeBack stores the pose as read back from the
    // transform, so a simulated move does not look like one made by a script.
    const bool moved = !(pos.x == st.lastPosition.x && pos.y == st.lastPosition.y && pos.z == st.lastPosition.z &&
                         rot.x == st.lastRotation.x && rot.y == st.lastRotation.y && rot.z == st.lastRotation.z &&
                         rot.w == st.lastRotation.w);
    if (!st.inWorld) {
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        addToWorld(b);
    } else if (moved) {
        body.setWorldTransform(pose);  // a kinematic body's velocity comes from this move
        // A moved dynamic body jumps to the new pose with its velocities untouched, and is woken
        // so that it reacts to its new surroundings.
        if (!b.isKinematic()) {
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
        }
        dynamics_->updateSingleAabb(&body);
    }
    st.lastPosition = pos;
    st.lastRotation = rot;
}

// ---- joints -------------------------------------------------------------------------------------

void PhysicsWorld::addJoint(Joint& j) {
    JointState& st = state(j);
    if (st.index >= 0) return;
    st.index = static_cast<int>(joints_.size());
    joints_.push_back(&j);
    st.dirty = true;
    jointsDirty_ = true;
    syncJoint(j, false);  // its body may be added after it; the next step tells
}

void PhysicsWorld::removeJoint(Joint& j) {
    JointState& st = state(j);
    if (st.index < 0) return;
    // The constraint goes while the joint's state still names its bodies, which lets
    // dropConstraint wake them.
    dropConstraint(j);
    swapRemove(joints_, st.index, [this](Joint& e) -> int& { return state(e).index; });
    st.index = -1;
    // -1 means that no relation is held, while 0 stands for the world; adding the joint again
    // captures the pose of that moment.
    st.connectedId = -1;
    st.problem.clear();
}

// A changed joint holds the relation the bodies have when it is rebuilt.
void PhysicsWorld::refreshJoint(Joint& j) {
    state(j).dirty = true;
    state(j).connectedId = -1;
    jointsDirty_ = true;
}

void PhysicsWorld::dropConstraint(Joint& j) {
    JointState& st = state(j);
    // Makes repeated calls harmless: without a constraint there is nothing to remove.
    if (!st.constraint) return;
    dynamics_->removeConstraint(st.constraint.get());
    // A sleeping body would stay hanging where the joint held it, so both ends are woken.
    if (st.bodyA) state(*st.bodyA).body->activate(true);
    if (st.bodyB) state(*st.bodyB).body->activate(true);
    st.constraint.reset();
    st.bodyA = st.bodyB = nullptr;
}

void PhysicsWorld::syncJoint(Joint& j, bool warn) {
    JointState& st = state(j);
    auto found = bodyByObject_.find(&j.gameObject());
    // A body that is registered but outside the world counts as missing, since Bullet could not
    // simulate a constraint on it.
    Rigidbody* a = found != bodyByObject_.end() && state(*found->second).inWorld ? found->second : nullptr;
    if (!a) {
        const std::string problem = "it needs a rigid body on its object";
        if (warn && st.problem != problem)
            Log::warning(j.classInfo().name + " on '" + j.gameObject().name() + "': " + problem + "; it holds nothing");
        if (warn) st.problem = problem;
        dropConstraint(j);
        return;
    }
    st.problem.clear();
    Rigidbody* b = j.connectedBody().get();
    // A joint connected to its own body, or to one outside the world, is held to the world
    // instead.
    if (b == a || (b && !state(*b).inWorld)) b = nullptr;
    // Rebuilds only when something it was made from changed: its settings, either body, or a
    // body's generation.
    const bool rebuild = st.dirty || !st.constraint || st.bodyA != a || st.bodyB != b ||
                         st.generationA != state(*a).generation || (b && st.generationB != state(*b).generation);
    if (!rebuild) return;
    dropConstraint(j);
    st.dirty = false;

    // The joint's frame in the world: at the anchor, X along the axis, Y towards the secondary axis.
    const Transform& ta = a->transform();
    const detail::JointLimits lim = j.limits();
    // An axis without a usable direction fails the length test below, where a unit vector would
    // give 1, and the object's right takes its place.
    Vector3 x = ta.transformDirection(j.axis()).normalized();
    if (x.sqrMagnitude() < 0.5f) x = ta.transformDirection(Vector3::right());
    Vector3 y0 = ta.transformDirection(lim.secondaryAxis);
    // Removes the part of the secondary axis that lies along X: with x = (1, 0, 0), y0 = (1, 1, 0)
    // becomes (0, 1, 0). Parallel axes leave nothing, and the fallback below then picks a
    // perpendicular.
    Vector3 y = (y0 - x * Vector3::dot(y0, x)).normalized();
    if (y.sqrMagnitude() < 0.5f) {
        // Up serves unless X is almost vertical, in which case right does; either way the helper
        // is not parallel to X.
        const Vector3 other = std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::right();
        y = (other - x * Vector3::dot(other, x)).normalized();
    }
    const Vector3 z = Vector3::cross(x, y);
    // Bullet's matrix constructor takes its values row by row, so the three axes end up as
    // columns.
    const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    const btTransform frame(basis, toBt(ta.transformPoint(j.anchor())));

    btRigidBody& bodyA = *state(*a).body;
    const btTransform frameInA = bodyA.getWorldTransform().inverse() * frame;
    const int connectedId = b ? b->instanceId() : 0;
    auto objectPose = [](const Rigidbody& r) { return toBt(r.transform().position(), r.transform().rotation()); };
    // The relation to the connected side is captured only when that side changes. A rebuild caused
    // by a new generation reuses it, so a joint that has sagged or swung is not frozen at its
    // present pose as the new rest.
    if (st.connectedId != connectedId) {
        // Stored relative to the other object rather than its Bullet body, whose origin moves when
        // the compound is rebuilt.
        st.connectedFrame = b ? objectPose(*b).inverse() * frame : frame;
        st.connectedId = connectedId;
    }
    if (b) {
        btRigidBody& bodyB = *state(*b).body;
        const btTransform frameInB = bodyB.getWorldTransform().inverse() * (objectPose(*b) * st.connectedFrame);
        st.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, bodyB, frameInA, frameInB);
    } else {
        // Without a second body Bullet holds the given one to a fixed body at the world's origin.
        st.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, frameInA);
        // In the one-body form the fixed body is Bullet's first side, so the world frame comes
        // first and the frame in our body second.
        st.constraint->setFrames(st.connectedFrame, frameInA);
    }
    btGeneric6DofSpring2Constraint& c = *st.constraint;
    // Equal lower and upper limits lock all three linear axes: the anchor points stay together and
    // only rotation is left free within its limits.
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    c.setAngularLowerLimit(toBt(lim.angularLower));
    c.setAngularUpperLimit(toBt(lim.angularUpper));
    // Axes 3 to 5 are the angular ones; 0 to 2 are linear.
    for (int axis = 3; axis < 6; ++axis) c.setParam(BT_CONSTRAINT_STOP_ERP, btScalar(0.8), axis);  // firm limits
    // The second argument turns off collisions between the two joined bodies; TriggerContacts
    // reads the same setting through checkCollideWith.
    dynamics_->addConstraint(&c, true);
    st.bodyA = a;
    st.bodyB = b;
    st.generationA = state(*a).generation;
    st.generationB = b ? state(*b).generation : 0;
    bodyA.activate(true);
    if (b) state(*b).body->activate(true);
}

void PhysicsWorld::applyDrag(float dt) {
    for (Rigidbody* b : bodies_) {
        RigidbodyState& st = state(*b);
        if (!st.inWorld || b->isKinematic()) continue;
        btRigidBody& body = *st.body;
        // The gathered force acts during one step and is then cleared; a steady push must be given
        // again for each step.
        if (st.pendingForce.sqrMagnitude() > 0) {
            body.applyCentralForce(toBt(st.pendingForce));
            st.pendingForce = Vector3::zero();
            body.activate(true);
        }
        if (st.angularAcceleration.sqrMagnitude() > 0) {
            // Added straight to the velocity, so mass and inertia have no part in it.
            body.setAngularVelocity(body.getAngularVelocity() + toBt(st.angularAcceleration * dt));
            st.angularAcceleration = Vector3::zero();
            body.activate(true);
        }
        // Tested after the wake-ups above, so a body that has just been pushed still gets its drag
        // while sleeping ones are skipped.
        if (!body.isActive()) continue;
        // Dividing keeps the direction however large the drag is: drag 2 at dt 0.02 gives v /
        // 1.04, and drag 100 gives v / 3, where subtracting drag * dt * v would reverse the
        // motion.
        if (b->drag() > 0) body.setLinearVelocity(body.getLinearVelocity() / (1 + b->drag() * dt));
        if (b->angularDrag() > 0) body.setAngularVelocity(body.getAngularVelocity() / (1 + b->angularDrag() * dt));
    }
}

// Dynamic bodies that moved write their object's pose, parents before children so that a child body
// under a moving parent ends where it was simulated.
void PhysicsWorld::writeBack() {
    struct Move {
        Rigidbody* body;
        int depth;
        btTransform pose;
    };
    std::vector<Move> moves;
    for (Rigidbody* b : bodies_) {
        RigidbodyState& st = state(*b);
        // Sleeping bodies have not moved; leaving their transforms unwritten spares the sync that
        // follows.
        if (!st.inWorld || b->isKinematic() || !st.body->isActive()) continue;
        int depth = 0;
        for (const Transform* t = b->transform().parent(); t; t = t->parent()) ++depth;
        // Undoes the principal frame to turn the body's pose into the object's. All poses are
        // taken before any transform is written.
        moves.push_back({b, depth, st.body->getWorldTransform() * st.principal.inverse()});
    }
    // Writing a parent carries its children along, so deeper bodies go later and overwrite that
    // with their own pose.
    std::stable_sort(moves.begin(), moves.end(), [](const Move& x, const Move& y) { return x.depth < y.depth; });
    for (const Move& m : moves) {
        Transform& t = m.body->transform();
        t.setPositionAndRotation(fromBt(m.pose.getOrigin()), fromBt(m.pose.getRotation()));
        RigidbodyState& st = state(*m.body);
        // Read back from the transform instead of taken from m.pose: going through the parent's
        // transform can change the last bits, and placeBody would take the difference for a
        // script's move.
        st.lastPosition = t.position();
        st.lastRotation = t.rotation();
    }
}

// ---- trigger contacts ---------------------------------------------------------------------------
//
// After each step Bullet's narrow phase says which colliders overlap each trigger now. A pair seen
// for the first time is an enter, a pair seen again a stay, a pair no longer seen an exit. A
// collider that leaves the world ends its pairs at once (their exits are delivered with the next
// step's contacts), so switching it off and on again while it overlaps gives a new enter.
//
// Only pairs that a script hears are looked for: each trigger whose object has a script with a
// trigger callback asks for everything it overlaps, and each other collider with such a script for
// the triggers it overlaps. The bones of a crowd of characters, say, overlap one another and cost
// nothing while no script listens to them.

void PhysicsWorld::endPairsOf(Collider& c) {
    const int id = c.instanceId();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        // Keys hold the lower id first, so the collider may be on either side and both are
        // checked.
        if (it->first.first == id || it->first.second == id) {
            pendingExits_.push_back({PendingContact::Exit, it->second.a, it->second.b});
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {
struct TriggerContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    const GameObject* selfObject = nullptr;
    const Rigidbody* selfBody = nullptr;
    std::vector<Collider*>* out = nullptr;
    bool triggersOnly = false;  // asked for by a collider that is not a trigger

    // Replaces Bullet's group and mask test, by which objects entered with mask 0, triggers and
    // proxies, would be refused. Bullet's rigid bodies fail colliderOf; their proxies answer for
    // them.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self) return false;
        Collider* other = colliderOf(obj);
        if (!other) return false;
        const ColliderState& os = PhysicsWorld::state(*other);
        if (os.role == ColliderRole::None || &other->gameObject() == selfObject) return false;
        if (triggersOnly && os.role != ColliderRole::Trigger) return false;
        if (!selfBody || !os.body) return true;
        if (os.body == selfBody) return false;  // parts of one body do not touch each other
        // Nor do the colliders of bodies a joint holds together: a joint turns their collisions off.
        const btRigidBody* a = PhysicsWorld::state(*selfBody).body.get();
        const btRigidBody* b = PhysicsWorld::state(*os.body).body.get();
        return !a || !b || a->checkCollideWith(b);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are close but still apart; only touching or overlapping
        // ones count.
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* o = w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
        // One collider can be pushed several times, once per contact point; updateTriggers sorts
        // that out with seenStep.
        if (Collider* c = colliderOf(o)) out->push_back(c);
        return 0;
    }
};
}  // namespace

bool PhysicsWorld::hearsTriggers(Collider& c) {
    ColliderState& st = state(c);
    const GameObject& go = c.gameObject();
    // The answer is cached until the object's componentsAdded() value changes, so most steps do
    // not scan the components.
    if (st.hearingFor != go.componentsAdded()) {
        st.hearing = std::any_of(go.components().begin(), go.components().end(), [](const auto& comp) {
            return (comp->classInfo().traits & ScriptBehaviour::kHearsTriggers) != 0;
        });
        st.hearingFor = go.componentsAdded();
    }
    return st.hearing;
}

void PhysicsWorld::updateTriggers() {
    std::vector<PendingContact> exits;
    // Taking the list away first means that pairs ended by a callback during delivery wait for the
    // next step's exits.
    exits.swap(pendingExits_);
    std::vector<PendingContact> enters, stays;

    std::vector<Collider*> askers;
    for (Collider* c : colliders_)
        if (state(*c).role != ColliderRole::None && hearsTriggers(*c)) askers.push_back(c);
    // colliders_ is reordered by removals, so sorting by instance id keeps the order of askers
    // steady.
    std::sort(askers.begin(), askers.end(), [](const Collider* a, const Collider* b) { return a->instanceId() < b->instanceId(); });

    std::vector<Collider*> touching;
    for (Collider* t : askers) {
        ColliderState& ts = state(*t);
        touching.clear();
        TriggerContacts cb;
        cb.self = ts.object.get();
        cb.selfObject = &t->gameObject();
        cb.selfBody = ts.body;
        cb.out = &touching;
        // A solid collider asks for triggers only, so two solid colliders never form a pair.
        cb.triggersOnly = ts.role != ColliderRole::Trigger;
        dynamics_->contactTest(ts.object.get(), cb);
        for (Collider* o : touching) {
            // Ids 12 and 7 make the key (7, 12) whichever of them asks, so two triggers that both
            // ask still share one pair.
            const int ia = std::min(t->instanceId(), o->instanceId()), ib = std::max(t->instanceId(), o->instanceId());
            auto [it, inserted] = pairs_.try_emplace({ia, ib});
            Pair& p = it->second;
            if (inserted) {
                p.a = Ref<Collider>(ia == t->instanceId() ? t : o);
                p.b = Ref<Collider>(ia == t->instanceId() ? o : t);
                enters.push_back({PendingContact::Enter, p.a, p.b});
            } else if (p.seenStep != stepCount_) {
                stays.push_back({PendingContact::Stay, p.a, p.b});
            }
            p.seenStep = stepCount_;
        }
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        // Pairs not marked in this step no longer touch. Those of colliders that left the world
        // are already gone from the map, so they are not reported twice.
        if (it->second.seenStep != stepCount_) {
            exits.push_back({PendingContact::Exit, it->second.a, it->second.b});
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }

    // Scripts may switch colliders off or destroy objects in these callbacks: every call re-reads
    // both references.
    auto deliver = [](const PendingContact& e) {
        const char* name = e.kind == PendingContact::Enter ? "onTriggerEnter"
                           : e.kind == PendingContact::Stay ? "onTriggerStay"
                                                            : "onTriggerExit";
        auto call = [&](ScriptBehaviour& s, Collider& other) {
            if (e.kind == PendingContact::Enter) s.onTriggerEnter(other);
            else if (e.kind == PendingContact::Stay) s.onTriggerStay(other);
            else s.onTriggerExit(other);
        };
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? e.a : e.b).get();
            Collider* other = (side == 0 ? e.b : e.a).get();
            // If either collider has been destroyed, neither side is told.
            if (!self || !other) return;
            sendToScripts(self->gameObject(), name, [&](ScriptBehaviour& s) {
                // Looked up again for each script, because an earlier script on the same object
                // may have destroyed the other collider.
                if (Collider* o = (side == 0 ? e.b : e.a).get()) call(s, *o);
            });
        }
    };
    // Exits go first, so a collider switched off and on during an overlap gives its exit before
    // its new enter.
    for (const auto& e : exits) deliver(e);
    for (const auto& e : enters) deliver(e);
    for (const auto& e : stays) deliver(e);
}

// ---- queries ------------------------------------------------------------------------------------

PhysicsWorld::QueryFilter PhysicsWorld::filter(LayerMask mask, QueryTriggerInteraction triggers) const {
    QueryFilter f;
    f.mask = mask;
    f.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                    (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    return f;
}

bool PhysicsWorld::accepts(const btCollisionObject* obj, const QueryFilter& f) const {
    // Rigid bodies have no Collider and are refused here; queries find their parts through the
    // proxies instead.
    Collider* c = colliderOf(obj);
    if (!c) return false;
    const ColliderState& st = state(*c);
    if (st.role == ColliderRole::None) return false;
    if (st.role == ColliderRole::Trigger && !f.hitTriggers) return false;
    return f.mask.contains(c->gameObject().layer());
}

float PhysicsWorld::castLimit(Vector3 origin, float maxDistance) const {
    btVector3 mn, mx;
    // The bounds of everything in the broad phase. Nothing beyond their farthest corner can be
    // hit, so an infinite maxDistance becomes finite; multiplying a direction with a zero
    // component by infinity would give NaN.
    broadphase_->getBroadphaseAabb(mn, mx);
    float far = 0.0f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick minimum or maximum for each axis: i = 5 gives (max x, min
        // y, max z).
        const Vector3 corner{(i & 1) ? mx.x() : mn.x(), (i & 2) ? mx.y() : mn.y(), (i & 4) ? mx.z() : mn.z()};
        far = std::max(far, (corner - origin).magnitude());
    }
    // With the farthest corner 50 units away and no limit asked for, the cast runs 51 units.
    return std::min(maxDistance, far + 1.0f);
}

namespace {
bool castArgsValid(Vector3 origin, Vector3& dir, float radius, float maxDistance) {
    // Written as !(maxDistance > 0) so that NaN is refused along with zero and negative values.
    if (!origin.isFinite() || !dir.isFinite() || !(maxDistance > 0.0f) || std::isnan(radius)) return false;
    const float len = dir.magnitude();
    if (!(len > 1e-6f)) return false;
    // The caller's direction is normalised in place, which makes hit distances world units: (0, 0,
    // 5) becomes (0, 0, 1).
    dir = dir / len;
    return true;
}
}  // namespace

std::vector<RaycastHit> PhysicsWorld::castAll(Vector3 origin, Vector3 dir, float radius, float maxDistance,
                                              const QueryFilter& f) {
    std::vector<RaycastHit> hits;
    syncIfMoved();
    if (!castArgsValid(origin, dir, radius, maxDistance) || radius < 0.0f || !std::isfinite(radius)) return hits;
    const float limit = castLimit(origin, maxDistance) + radius;
    std::vector<const btCollisionObject*> candidates;
    CandidateCollector cb;
    cb.out = &candidates;
    const btVector3 d = toBt(dir);
    for (int i = 0; i < 3; ++i) {
        // The broad phase tests boxes with the inverse direction; a very large number stands in
        // for 1 / 0 on an axis the ray does not move along.
        cb.m_rayDirectionInverse[i] = d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < btScalar(0);
    }
    cb.m_lambda_max = limit;
    const btVector3 r(radius, radius, radius);
    // The two corner offsets widen each box by the radius, so a sphere passing beside the centre
    // line still finds its candidates.
    broadphase_->rayTest(toBt(origin), toBt(origin + dir * limit), cb, -r, r);
    for (const btCollisionObject* obj : candidates) {
        if (!accepts(obj, f)) continue;
        Collider* c = colliderOf(obj);
        const ShapeGeometry& g = state(*c).geometry;
        // Candidates overlap by bounds only; the exact test uses the stored geometry, not Bullet's
        // shape. The limit includes the radius and can exceed maxDistance, hence the check that
        // follows.
        auto hit = radius > 0.0f ? spherecast(g, origin, radius, dir, limit) : raycast(g, origin, dir, limit);
        if (!hit || hit->distance > maxDistance) continue;
        RaycastHit h;
        h.collider = Ref<Collider>(c);
        h.point = hit->point;
        h.normal = hit->normal;
        h.distance = hit->distance;
        hits.push_back(h);
    }
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Equal distances are ordered by instance id, so results do not depend on the order of the
        // broad phase.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->instanceId() < b.collider->instanceId();
    });
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::castClosest(Vector3 origin, Vector3 dir, float radius, float maxDistance,
                                                    const QueryFilter& f) {
    std::vector<RaycastHit> hits = castAll(origin, dir, radius, maxDistance, f);
    if (hits.empty()) return std::nullopt;
    // castAll sorts its hits, so the front is the nearest one, with the lowest id on a tie.
    return hits.front();
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vector3 center, float radius, const QueryFilter& f,
                                                   bool firstOnly) {
    std::vector<Collider*> out;
    syncIfMoved();
    if (!center.isFinite() || !(radius > 0.0f) || !std::isfinite(radius)) return out;
    std::vector<const btCollisionObject*> candidates;
    AabbCollector cb;
    cb.out = &candidates;
    const btVector3 r(radius, radius, radius);
    broadphase_->aabbTest(toBt(center) - r, toBt(center) + r, cb);
    for (const btCollisionObject* obj : candidates) {
        if (!accepts(obj, f)) continue;
        Collider* c = colliderOf(obj);
        // The box test lets through colliders near its corners, up to about 1.73 radii away; the
        // real distance decides.
        if (distanceToPoint(state(*c).geometry, center) > radius) continue;
        out.push_back(c);
        // Gives whichever match the broad phase found first, not the nearest or the one with the
        // lowest id.
        if (firstOnly) break;
    }
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->instanceId() < b->instanceId(); });
    return out;
}

// ---- character controllers ----------------------------------------------------------------------

namespace {
struct CharacterSweep : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self = nullptr;
    const GameObject* owner = nullptr;
    btVector3 dir;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self) return false;
        Collider* c = colliderOf(obj);
        if (!c || !solidRole(PhysicsWorld::state(*c).role)) return false;
        // Only the controller's own object and what lies below it are skipped; colliders on its
        // parents still stop it.
        return !inHierarchyOf(c->gameObject(), *owner);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        // Surfaces the capsule moves away from (it may rest against them) do not stop it.
        if (r.m_hitNormalLocal.dot(dir) > btScalar(-1e-4)) return m_closestHitFraction;
        // Keeps the nearest hit together with its normal and point; the returned fraction also
        // lets Bullet cut the rest of the sweep short.
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = r.m_hitNormalLocal;
            point = r.m_hitPointLocal;
        }
        return m_closestHitFraction;
    }
};

struct CharacterContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    const GameObject* owner = nullptr;
    btVector3 push{0, 0, 0};
    btScalar deepest = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self) return false;
        Collider* c = colliderOf(obj);
        if (!c || !solidRole(PhysicsWorld::state(*c).role)) return false;
        return !inHierarchyOf(c->gameObject(), *owner);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar depth = -cp.getDistance();
        // Keeps one contact, the deepest. Starting from 0, it ignores points that only touch or
        // are still apart.
        if (depth <= deepest) return 0;
        deepest = depth;
        // The normal on B points from B towards A.
        const btVector3 n = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        push = n * depth;
        return 0;
    }
};
}  // namespace

std::optional<SweepHit> PhysicsWorld::sweepCharacter(CharacterController& cc, Vector3 from, Vector3 dir,
                                                     float distance) {
    ColliderState& st = state(cc);
    // Very short sweeps, and NaN, count as no movement and so as no hit.
    if (st.role == ColliderRole::None || !(distance > 1e-7f)) return std::nullopt;
    CharacterSweep cb;
    cb.self = st.object.get();
    cb.owner = &cc.gameObject();
    cb.dir = toBt(dir);
    // No rotation at either end: the capsule stays upright. `from` is the capsule's centre, not
    // the object's position.
    const btTransform a(btQuaternion::getIdentity(), toBt(from));
    const btTransform b(btQuaternion::getIdentity(), toBt(from + dir * distance));
    dynamics_->convexSweepTest(static_cast<btConvexShape*>(st.shape.get()), a, b, cb);
    if (!cb.hasHit()) return std::nullopt;
    SweepHit hit;
    // The fraction covers the whole sweep: 0.25 of 2 units is 0.5. This is a true distance only
    // when dir has unit length.
    hit.distance = cb.m_closestHitFraction * distance;
    hit.normal = fromBt(cb.normal).normalized();
    hit.point = fromBt(cb.point);
    return hit;
}

Vector3 PhysicsWorld::penetration(CharacterController& cc, Vector3 at) {
    ColliderState& st = state(cc);
    if (st.role == ColliderRole::None) return {};
    btCollisionObject& obj = *st.object;
    const btTransform saved = obj.getWorldTransform();
    // Places the object at the tested point just for the query. The old transform is put back
    // before returning, or the character would stay at a spot that its bounds and stored geometry
    // know nothing about.
    obj.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(at)));
    CharacterContacts cb;
    cb.self = &obj;
    cb.owner = &cc.gameObject();
    dynamics_->contactTest(&obj, cb);
    obj.setWorldTransform(saved);
    // The push out of the deepest overlap alone, and zero when nothing overlaps; other overlaps
    // may remain after it is applied.
    return fromBt(cb.push);
}

}  // namespace engine::detail
