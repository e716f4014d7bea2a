#pragma once
// Joints tie the rigid body on their object to a connected body, or to the world.
//
// The joint sits at `anchor` (in its object's local space) and its frame is set by `axis` (and, for
// character joints, a swing axis). The relation it holds is the one the bodies have when it first
// takes effect, or when one of its settings is changed. Without a connected body the joint holds its body to the world where it stands; a
// connected body that is destroyed (or leaves the world) leaves the joint holding to the world where
// it is then. Joints need a rigid body on their own object; without one they warn and do nothing.
// The two joined bodies do not collide with each other. Cloned with their hierarchy, joints point to
// the cloned bodies.

#include <memory>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class Rigidbody;
namespace detail {
class PhysicsWorld;
struct JointState;
// The freedom of a joint in its frame: per axis lower and upper limits, radians for rotations
// (lower above upper: free; equal: locked).
struct JointLimits {
    Vector3 angularLower, angularUpper;
    Vector3 secondaryAxis{0, 1, 0};  // in the object's local space; made perpendicular to the axis
};
}  // namespace detail

class Joint : public Component {
    ENGINE_CLASS(Joint, Component)
public:
    ~Joint() override;

    const Ref<Rigidbody>& connectedBody() const { return connectedBody_; }
    void setConnectedBody(Ref<Rigidbody> body);
    // Local to the object. Default (0, 0, 0).
    Vector3 anchor() const { return anchor_; }
    void setAnchor(Vector3 anchor);
    // The joint's primary axis (a hinge's axis, a character joint's twist axis), local to the object;
    // a zero axis means X. Default (1, 0, 0).
    Vector3 axis() const { return axis_; }
    void setAxis(Vector3 axis);

    // It holds its body now: the body is in the world.
    bool isInWorld() const;

    void visitFields(FieldVisitor& v) override;

protected:
    Joint();
    void engineEnable() override;
    void engineDisable() override;
    virtual detail::JointLimits limits() const = 0;
    // Setters call this: the joint is rebuilt in place at the next step.
    void changed();

private:
    friend class detail::PhysicsWorld;
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 axis_{1, 0, 0};
    std::unique_ptr<detail::JointState> state_;
};

}  // namespace engine
