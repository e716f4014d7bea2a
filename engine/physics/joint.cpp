/*
 * Connects a joint to the physics world: enabling adds it, disabling or destroying removes it, and
 * setters store their value before asking the world for a refresh. A joint whose state has a
 * negative index is not registered, so its setters only store.
 */
#include "engine/physics/joint.h"

#include "engine/core/game_object.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Joint::Joint() : state_(std::make_unique<detail::JointState>()) {}

Joint::~Joint() {
    if (state_->index >= 0)
        if (auto* w = PhysicsSystem::worldIfAny()) w->removeJoint(*this);
}

void Joint::engineEnable() { PhysicsSystem::get().world().addJoint(*this); }

void Joint::engineDisable() {
    if (state_->index >= 0)
        if (auto* w = PhysicsSystem::worldIfAny()) w->removeJoint(*this);
}

void Joint::changed() {
    if (state_->index >= 0)
        if (auto* w = PhysicsSystem::worldIfAny()) w->refreshJoint(*this);
}

// A registered joint can still return false: this asks for a constraint, not an index.
bool Joint::isInWorld() const { return state_->constraint != nullptr; }

void Joint::setConnectedBody(Ref<Rigidbody> body) {
    connectedBody_ = std::move(body);
    changed();
}

void Joint::setAnchor(Vector3 anchor) {
    // A NaN or infinite component keeps the old anchor and causes no refresh.
    if (!anchor.isFinite()) return;
    anchor_ = anchor;
    changed();
}

void Joint::setAxis(Vector3 axis) {
    if (!axis.isFinite()) return;
    axis_ = axis;
    changed();
}

void Joint::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    v.field("connectedBody", typeOf<Ref<Rigidbody>>(), &connectedBody_);
    v.field("anchor", typeOf<Vector3>(), &anchor_);
    v.field("axis", typeOf<Vector3>(), &axis_);
}

}  // namespace engine
