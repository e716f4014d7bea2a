#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/physics_system.h"

namespace engine {

namespace {
detail::PhysicsWorld* worldIfAny() {
    if (!Runtime::exists()) return nullptr;
    auto* s = Runtime::current().findSystem<PhysicsSystem>();
    return s ? &s->world() : nullptr;
}
}  // namespace

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
    if (state_->index >= 0)
        if (auto* w = worldIfAny()) w->removeCollider(*this);
}

void Collider::engineEnable() { PhysicsSystem::get().world().addCollider(*this); }

void Collider::engineDisable() {
    if (state_->index >= 0)
        if (auto* w = worldIfAny()) w->removeCollider(*this);
}

void Collider::shapeChanged() {
    if (state_->index >= 0)
        if (auto* w = worldIfAny()) w->refreshCollider(*this);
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
    if (auto* w = worldIfAny()) w->syncIfMoved();
    if (!isInWorld()) return Bounds(transform().position(), Vector3::zero());
    return detail::worldBounds(state_->geometry);
}

void Collider::appendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    if (auto* w = worldIfAny()) w->syncIfMoved();
    if (isInWorld()) detail::appendTriangles(state_->geometry, vertices, indices);
}

void Collider::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    v.field("isTrigger", typeOf<bool>(), &isTrigger_);
    v.field("material", typeOf<Ref<PhysicMaterial>>(), &material_);
}

}  // namespace engine
