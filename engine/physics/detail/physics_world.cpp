#include "engine/physics/detail/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physic_material.h"
#include "engine/runtime/script_behaviour.h"

namespace engine::detail {

namespace {

btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

bool finiteRotation(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

Collider* colliderOf(const btCollisionObject* obj) {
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
    switch (role) {
        case ColliderRole::Static:
        case ColliderRole::Character: return kGroupBody;
        default: return 0;
    }
}

bool solidRole(ColliderRole r) {
    return r == ColliderRole::Static || r == ColliderRole::Proxy || r == ColliderRole::Character;
}

struct CandidateCollector : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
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
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    dynamics_->setGravity(toBt(gravity_));
    // Static objects change their bounds only when we move them, and then we update them ourselves.
    dynamics_->setForceUpdateAllAabbs(false);
    gCalculateCombinedFrictionCallback = &averageFriction;
    gCalculateCombinedRestitutionCallback = &averageRestitution;
}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the world (they should not) find themselves unregistered.
    for (Collider* c : colliders_) {
        ColliderState& st = state(*c);
        if (st.role != ColliderRole::None) dynamics_->removeCollisionObject(st.object.get());
        st.role = ColliderRole::None;
        st.index = -1;
        st.body = nullptr;
    }
    colliders_.clear();
}

ColliderState& PhysicsWorld::state(Collider& c) { return *c.state_; }
const ColliderState& PhysicsWorld::state(const Collider& c) { return *c.state_; }

void PhysicsWorld::setGravity(Vector3 g) {
    gravity_ = g;
    dynamics_->setGravity(toBt(g));
}

// ---- colliders ----------------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    ColliderState& st = state(c);
    if (st.index >= 0) return;
    st.index = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    st.shapeDirty = true;
    syncCollider(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    ColliderState& st = state(c);
    if (st.index < 0) return;
    leaveWorld(c);
    Collider* last = colliders_.back();
    colliders_[static_cast<size_t>(st.index)] = last;
    state(*last).index = st.index;
    colliders_.pop_back();
    st.index = -1;
    st.body = nullptr;
    st.problem.clear();
}

void PhysicsWorld::refreshCollider(Collider& c) {
    ColliderState& st = state(c);
    if (st.index < 0) return;
    st.shapeDirty = true;
    syncCollider(c);
}

void PhysicsWorld::placeCollider(Collider& c) {
    if (state(c).index >= 0) syncCollider(c);
}

Rigidbody* PhysicsWorld::findBody(const GameObject& go) const {
    if (bodyByObject_.empty()) return nullptr;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        auto it = bodyByObject_.find(&t->gameObject());
        if (it != bodyByObject_.end()) return it->second;
    }
    return nullptr;
}

void PhysicsWorld::syncCollider(Collider& c) {
    ColliderState& st = state(c);
    GameObject& go = c.gameObject();
    const Transform& t = go.transform();
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    const Vector3 scale = t.lossyScale();

    std::string problem;
    ShapeDesc desc;
    if (!pos.isFinite() || !finiteRotation(rot)) {
        problem = "its object's position or rotation is not finite";
    } else if (!scale.isFinite() || std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f ||
               std::fabs(scale.z) < 1e-6f) {
        problem = "its object's scale is zero on an axis (not invertible)";
    } else if (!c.describe(scale, desc, problem) && problem.empty()) {
        problem = "its shape is not valid";
    }
    if (!problem.empty()) {
        if (problem != st.problem)
            Log::warning(c.classInfo().name + " on '" + go.name() + "': " + problem + "; it takes part in no physics");
        st.problem = problem;
        leaveWorld(c);
        return;
    }
    st.problem.clear();

    const bool character = dynamic_cast<CharacterController*>(&c) != nullptr;
    Rigidbody* body = findBody(go);
    const ColliderRole role = character ? ColliderRole::Character
                              : c.isTrigger() ? ColliderRole::Trigger
                              : body          ? ColliderRole::Proxy
                                              : ColliderRole::Static;
    ShapeGeometry geo;
    geo.desc = desc;
    geo.rotation = desc.upright ? Quaternion::identity() : rot;
    geo.position = pos + rot * desc.center;

    const bool rebuild = st.shapeDirty || !st.shape || !desc.sameShape(st.geometry.desc);
    if (rebuild || role != st.role || body != st.body) leaveWorld(c);
    const bool moved = !(geo.position.x == st.geometry.position.x && geo.position.y == st.geometry.position.y &&
                         geo.position.z == st.geometry.position.z && geo.rotation.x == st.geometry.rotation.x &&
                         geo.rotation.y == st.geometry.rotation.y && geo.rotation.z == st.geometry.rotation.z &&
                         geo.rotation.w == st.geometry.rotation.w);
    st.geometry = std::move(geo);
    st.body = body;
    if (rebuild) buildShape(c);

    const PhysicMaterial* mat = c.material().get();
    const float friction = mat ? std::max(0.0f, mat->friction) : 0.6f;
    const float bounce = mat ? mathf::clamp01(mat->bounciness) : 0.0f;
    st.object->setFriction(friction);
    st.object->setRestitution(bounce);

    if (st.role == ColliderRole::None) {
        enterWorld(c, role);
    } else if (moved) {
        const btTransform pose = toBt(st.geometry.position, st.geometry.rotation);
        st.object->setWorldTransform(pose);
        st.object->setInterpolationWorldTransform(pose);
        dynamics_->updateSingleAabb(st.object.get());
    }
}

void PhysicsWorld::buildShape(Collider& c) {
    ColliderState& st = state(c);
    const ShapeDesc& d = st.geometry.desc;
    std::unique_ptr<btCollisionShape> shape;
    switch (d.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(toBt(d.halfExtents));
            const float smallest = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
            box->setMargin(std::min(btScalar(0.04), btScalar(0.2) * smallest));
            shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere: shape = std::make_unique<btSphereShape>(d.radius); break;
        case ShapeKind::Capsule:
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
    if (!st.object) {
        st.object = std::make_unique<btCollisionObject>();
        st.object->setUserPointer(&c);
        st.object->setUserIndex(kKindCollider);
    }
    st.object->setCollisionShape(shape.get());
    st.shape = std::move(shape);
    st.shapeDirty = false;
}

void PhysicsWorld::enterWorld(Collider& c, ColliderRole role) {
    ColliderState& st = state(c);
    btCollisionObject& obj = *st.object;
    int flags = obj.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (role == ColliderRole::Character) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        obj.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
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
}

void PhysicsWorld::leaveWorld(Collider& c) {
    ColliderState& st = state(c);
    if (st.role == ColliderRole::None) return;
    dynamics_->removeCollisionObject(st.object.get());
    st.role = ColliderRole::None;
    endPairsOf(c);
}

void PhysicsWorld::sync() {
    for (size_t i = 0; i < colliders_.size(); ++i) syncCollider(*colliders_[i]);
    syncedWrites_ = transformWrites;
}

void PhysicsWorld::step(float dt) {
    ++stepCount_;
    sync();
    dynamics_->stepSimulation(dt, 0, dt);
    sync();
    updateTriggers();
}

// ---- trigger contacts ---------------------------------------------------------------------------
//
// After each step every trigger asks Bullet's narrow phase which colliders it overlaps now. A pair
// seen for the first time is an enter, a pair seen again a stay, a pair no longer seen an exit. A
// collider that leaves the world ends its pairs at once (their exits are delivered with the next
// step's contacts), so switching it off and on again while it overlaps gives a new enter.

void PhysicsWorld::endPairsOf(Collider& c) {
    const int id = c.instanceId();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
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

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self) return false;
        Collider* other = colliderOf(obj);
        if (!other) return false;
        const ColliderState& os = PhysicsWorld::state(*other);
        if (os.role == ColliderRole::None || &other->gameObject() == selfObject) return false;
        return !(selfBody && os.body == selfBody);  // parts of one body do not touch each other
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* o = w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
        if (Collider* c = colliderOf(o)) out->push_back(c);
        return 0;
    }
};
}  // namespace

void PhysicsWorld::updateTriggers() {
    std::vector<PendingContact> exits;
    exits.swap(pendingExits_);
    std::vector<PendingContact> enters, stays;

    std::vector<Collider*> triggers;
    for (Collider* c : colliders_)
        if (state(*c).role == ColliderRole::Trigger) triggers.push_back(c);
    std::sort(triggers.begin(), triggers.end(),
              [](const Collider* a, const Collider* b) { return a->instanceId() < b->instanceId(); });

    std::vector<Collider*> touching;
    for (Collider* t : triggers) {
        ColliderState& ts = state(*t);
        touching.clear();
        TriggerContacts cb;
        cb.self = ts.object.get();
        cb.selfObject = &t->gameObject();
        cb.selfBody = ts.body;
        cb.out = &touching;
        dynamics_->contactTest(ts.object.get(), cb);
        for (Collider* o : touching) {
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
            if (!self || !other) return;
            sendToScripts(self->gameObject(), name, [&](ScriptBehaviour& s) {
                if (Collider* o = (side == 0 ? e.b : e.a).get()) call(s, *o);
            });
        }
    };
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
    Collider* c = colliderOf(obj);
    if (!c) return false;
    const ColliderState& st = state(*c);
    if (st.role == ColliderRole::None) return false;
    if (st.role == ColliderRole::Trigger && !f.hitTriggers) return false;
    return f.mask.contains(c->gameObject().layer());
}

float PhysicsWorld::castLimit(Vector3 origin, float maxDistance) const {
    btVector3 mn, mx;
    broadphase_->getBroadphaseAabb(mn, mx);
    float far = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? mx.x() : mn.x(), (i & 2) ? mx.y() : mn.y(), (i & 4) ? mx.z() : mn.z()};
        far = std::max(far, (corner - origin).magnitude());
    }
    return std::min(maxDistance, far + 1.0f);
}

namespace {
bool castArgsValid(Vector3 origin, Vector3& dir, float radius, float maxDistance) {
    if (!origin.isFinite() || !dir.isFinite() || !(maxDistance > 0.0f) || std::isnan(radius)) return false;
    const float len = dir.magnitude();
    if (!(len > 1e-6f)) return false;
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
        cb.m_rayDirectionInverse[i] = d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < btScalar(0);
    }
    cb.m_lambda_max = limit;
    const btVector3 r(radius, radius, radius);
    broadphase_->rayTest(toBt(origin), toBt(origin + dir * limit), cb, -r, r);
    for (const btCollisionObject* obj : candidates) {
        if (!accepts(obj, f)) continue;
        Collider* c = colliderOf(obj);
        const ShapeGeometry& g = state(*c).geometry;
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
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->instanceId() < b.collider->instanceId();
    });
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::castClosest(Vector3 origin, Vector3 dir, float radius, float maxDistance,
                                                    const QueryFilter& f) {
    std::vector<RaycastHit> hits = castAll(origin, dir, radius, maxDistance, f);
    if (hits.empty()) return std::nullopt;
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
        if (distanceToPoint(state(*c).geometry, center) > radius) continue;
        out.push_back(c);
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
        return !inHierarchyOf(c->gameObject(), *owner);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        // Surfaces the capsule moves away from (it may rest against them) do not stop it.
        if (r.m_hitNormalLocal.dot(dir) > btScalar(-1e-4)) return m_closestHitFraction;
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
    if (st.role == ColliderRole::None || !(distance > 1e-7f)) return std::nullopt;
    CharacterSweep cb;
    cb.self = st.object.get();
    cb.owner = &cc.gameObject();
    cb.dir = toBt(dir);
    const btTransform a(btQuaternion::getIdentity(), toBt(from));
    const btTransform b(btQuaternion::getIdentity(), toBt(from + dir * distance));
    dynamics_->convexSweepTest(static_cast<btConvexShape*>(st.shape.get()), a, b, cb);
    if (!cb.hasHit()) return std::nullopt;
    SweepHit hit;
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
    obj.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(at)));
    CharacterContacts cb;
    cb.self = &obj;
    cb.owner = &cc.gameObject();
    dynamics_->contactTest(&obj, cb);
    obj.setWorldTransform(saved);
    return fromBt(cb.push);
}

}  // namespace engine::detail
