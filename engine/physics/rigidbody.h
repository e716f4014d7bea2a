#pragma once
// A rigid body: makes its object move under gravity, forces and collisions, or (kinematic) lets its
// transform move it and push other bodies.
//
// The body's shape is made of the colliders on its object and on its children (down to the next
// rigid body in the hierarchy); trigger colliders take no part in its collisions. Mass spreads over
// the colliders by volume, which places the centre of mass. Bodies are simulated at the fixed step
// (nothing moves while the time scale is 0); after each step a dynamic body writes its pose to its
// transform. A script that sets a dynamic body's transform moves the body there (keeping its
// velocity); a kinematic body follows its transform every step.
//
// Forces apply only while the body is in the world (its object active) and dynamic; a non-finite
// force, torque or velocity is refused with a warning.

#include <memory>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

// How addForce and addTorque act. Force and Acceleration act over the next physics step; Impulse and
// VelocityChange change the velocity at once.
enum class ForceMode {
    Force,           // N (N·m for torques): Δv = F / mass × step
    Acceleration,    // units/s² (rad/s²): Δv = a × step, whatever the mass
    Impulse,         // N·s: Δv = J / mass
    VelocityChange,  // units/s (rad/s): Δv = the value
};

}  // namespace engine
ENGINE_ENUM_NAMES(engine::ForceMode, Force, Acceleration, Impulse, VelocityChange)

namespace engine {

namespace detail {
class PhysicsWorld;
struct RigidbodyState;
}  // namespace detail

class Rigidbody final : public Component {
    ENGINE_CLASS(Rigidbody, Component)
public:
    Rigidbody();
    ~Rigidbody() override;

    // kg [Limit: > 0; others are refused with a warning]. Default 1.
    float mass() const { return mass_; }
    void setMass(float mass);
    // Each step the velocity is multiplied by 1 / (1 + drag × step) [Limit: >= 0]. Default 0.
    float drag() const { return drag_; }
    void setDrag(float drag);
    // The same for the angular velocity [Limit: >= 0]. Default 0.05.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    // Whether world gravity (Physics::gravity) pulls the body. Default true.
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // A kinematic body follows its transform and is not moved by forces or collisions. Default false.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);

    // World velocity of the centre of mass, units per second. Zero while not in the world. Setting it
    // on a kinematic body or one not in the world does nothing.
    Vector3 velocity() const;
    void setVelocity(Vector3 velocity);
    // World angular velocity, radians per second about each axis.
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 velocity);
    // World position of the centre of mass; the object's position while not in the world.
    Vector3 worldCenterOfMass() const;

    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // A body at rest for a while sleeps: it is not simulated until something touches it, a force
    // reaches it or a script moves it.
    bool isSleeping() const;
    void sleep();
    void wakeUp();

    // In the simulation: on an active object in a running scene, with a finite pose.
    bool isInWorld() const;

    void visitFields(FieldVisitor& v) override;

protected:
    void engineEnable() override;
    void engineDisable() override;

private:
    friend class detail::PhysicsWorld;
    void changed();
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    std::unique_ptr<detail::RigidbodyState> state_;
};

}  // namespace engine
