/*
 * Connects a collider component to the physics world, which registers it on enable and drops it on
 * disable or destruction. Setters change a field and then call shapeChanged(), which has the world
 * re-read the collider at once. The getters answer from the state the world last stored, so those
 * that give world-space geometry first let the world catch up with written transforms.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
    // An index of 0 or more means registered. worldIfAny() is used so that teardown copes with a
    // world that is already gone.
    if (state_->index >= 0)
        if (auto* w = PhysicsSystem::worldIfAny()) w->removeCollider(*this);
}

void Collider::engineEnable() { PhysicsSystem::get().world().addCollider(*this); }

void Collider::engineDisable() {
    if (state_->index >= 0)
        if (auto* w = PhysicsSystem::worldIfAny()) w->removeCollider(*this);
}

void Collider::shapeChanged() {
    if (state_->index >= 0)
        if (auto* w = PhysicsSystem::worldIfAny()) w->refreshCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setMaterial(Ref<PhysicMaterial> material) {
    material_ = std::move(material);
    shapeChanged();
}

bool Collider::isInWorld() const { return state_->role != detail::ColliderRole::None; }

Bounds Collider::bounds() const {
    // Synced before the isInWorld() test, because syncing can itself put the collider into the
    // world or take it out.
    if (auto* w = PhysicsSystem::worldIfAny()) w->syncIfMoved();
    if (!isInWorld()) return Bounds(transform().position(), Vector3::zero());
    return detail::worldBounds(state_->geometry);
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
    return isInWorld() ? Ref<Rigidbody>(state_->body) : Ref<Rigidbody>();
}

void Collider::appendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    if (auto* w = PhysicsSystem::worldIfAny()) w->syncIfMoved();
    if (isInWorld()) detail::appendTriangles(state_->geometry, vertices, indices);
}

void Collider::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    v.field("isTrigger", typeOf<bool>(), &isTrigger_);
    v.field("material", typeOf<Ref<PhysicMaterial>>(), &material_);
}

}  // namespace engine
