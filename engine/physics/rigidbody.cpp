/*
 * Keeps a rigid body's settings and drives its Bullet body. Changes to mass, gravity use or the
 * kinematic flag are stored and followed by a world refresh. Velocities, impulses and sleep go
 * straight to the Bullet body, while continuous forces and angular accelerations are summed in the
 * shared state. Calls that would move the body are dropped while it is kinematic or outside the
 * world.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/physics_system.h"

namespace engine {

Rigidbody::Rigidbody() : state_(std::make_unique<detail::RigidbodyState>()) {}

Rigidbody::~Rigidbody() {
    if (state_->index >= 0)
        if (auto* w = PhysicsSystem::worldIfAny()) w->removeBody(*this);
}

void Rigidbody::engineEnable() { PhysicsSystem::get().world().addBody(*this); }

void Rigidbody::engineDisable() {
    if (state_->index >= 0)
        if (auto* w = PhysicsSystem::worldIfAny()) w->removeBody(*this);
}

void Rigidbody::changed() {
    // An unregistered body only keeps the new value; engineEnable() later hands it over with the
    // body.
    if (state_->index >= 0)
        if (auto* w = PhysicsSystem::worldIfAny()) w->refreshBody(*this);
}

bool Rigidbody::isInWorld() const { return state_->inWorld; }

void Rigidbody::setMass(float mass) {
    // The negated comparison catches NaN as well as zero and negatives; isfinite() adds infinity.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::warning("Rigidbody on '" + gameObject().name() + "': a mass must be positive; it stays " +
                     std::to_string(mass_));
        return;
    }
    mass_ = mass;
    changed();
}

// Negative drag is clamped, so -2 becomes 0, while NaN or infinity keeps the old value.
void Rigidbody::setDrag(float drag) { drag_ = std::isfinite(drag) ? std::max(0.0f, drag) : drag_; }
void Rigidbody::setAngularDrag(float drag) { angularDrag_ = std::isfinite(drag) ? std::max(0.0f, drag) : angularDrag_; }

void Rigidbody::setUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    changed();
}

void Rigidbody::setKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    changed();
}

Vector3 Rigidbody::velocity() const {
    return state_->inWorld ? detail::fromBt(state_->body->getLinearVelocity()) : Vector3::zero();
}

Vector3 Rigidbody::angularVelocity() const {
    return state_->inWorld ? detail::fromBt(state_->body->getAngularVelocity()) : Vector3::zero();
}

namespace {
// Returns true when the value must be dropped. Callers test it first, so a bad value is logged
// even for a kinematic body or one outside the world.
bool refuse(const Rigidbody& b, Vector3 v, const char* what) {
    if (v.isFinite()) return false;
    Log::warning("Rigidbody on '" + b.gameObject().name() + "': " + what + " is not finite; it is ignored");
    return true;
}
}  // namespace

void Rigidbody::setVelocity(Vector3 v) {
    if (refuse(*this, v, "the velocity") || !state_->inWorld || isKinematic_) return;
    state_->body->setLinearVelocity(detail::toBt(v));
    // Bullet does not move a sleeping body, so it must be woken for the new velocity to show.
    state_->body->activate(true);
}

void Rigidbody::setAngularVelocity(Vector3 v) {
    if (refuse(*this, v, "the angular velocity") || !state_->inWorld || isKinematic_) return;
    state_->body->setAngularVelocity(detail::toBt(v));
    state_->body->activate(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Brings in transforms written since the last sync, so this const getter can update the world.
    if (auto* w = PhysicsSystem::worldIfAny()) w->syncIfMoved();
    return state_->inWorld ? detail::fromBt(state_->body->getCenterOfMassPosition()) : transform().position();
}

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    if (refuse(*this, force, "the force") || !state_->inWorld || isKinematic_) return;
    btRigidBody& body = *state_->body;
    const btVector3 f = detail::toBt(force);
    // The first two modes add to pendingForce, the others change velocity at once. At mass 2, an
    // Acceleration of 3 adds a force of 6, an Impulse of 6 adds 3 to the velocity, and a
    // VelocityChange of 3 adds 3 whatever the mass.
    switch (mode) {
        case ForceMode::Force: state_->pendingForce += force; break;
        case ForceMode::Acceleration: state_->pendingForce += force * mass_; break;
        case ForceMode::Impulse: body.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + f); break;
    }
    body.activate(true);
}

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
    if (refuse(*this, torque, "the torque") || !state_->inWorld || isKinematic_) return;
    btRigidBody& body = *state_->body;
    const btVector3 t = detail::toBt(torque);
    switch (mode) {
        case ForceMode::Force: body.applyTorque(t); break;
        // Turning this into a torque takes the body's inertia, not just its mass, so it is summed
        // apart.
        case ForceMode::Acceleration: state_->angularAcceleration += torque; break;
        case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + t); break;
    }
    body.activate(true);
}

bool Rigidbody::isSleeping() const {
    // A body that Bullet has only marked as ready to sleep still counts as awake.
    return state_->inWorld && !isKinematic_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
    if (!state_->inWorld || isKinematic_) return;
    btRigidBody& body = *state_->body;
    // Velocities are cleared first, so the body does not resume its old motion when woken.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (state_->inWorld && !isKinematic_) state_->body->activate(true);
}

// Only settings are visited; velocities and gathered forces are left out.
void Rigidbody::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    v.field("mass", typeOf<float>(), &mass_);
    v.field("drag", typeOf<float>(), &drag_);
    v.field("angularDrag", typeOf<float>(), &angularDrag_);
    v.field("useGravity", typeOf<bool>(), &useGravity_);
    v.field("isKinematic", typeOf<bool>(), &isKinematic_);
}

}  // namespace engine
