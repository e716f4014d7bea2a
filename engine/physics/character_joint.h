#pragma once
// A character joint (a ragdoll's shoulder or hip): twists about the joint's axis within a low and a
// high limit and swings about the swing axis and the axis perpendicular to both within symmetric
// limits.

#include "engine/physics/joint.h"

namespace engine {

class CharacterJoint final : public Joint {
    ENGINE_CLASS(CharacterJoint, Joint)
public:
    // Local to the object; made perpendicular to the joint's axis. Default (0, 1, 0).
    Vector3 swingAxis() const { return swingAxis_; }
    void setSwingAxis(Vector3 axis);
    // Degrees [Limit: -180..180]. Defaults -20 and 70.
    float lowTwistLimit() const { return lowTwistLimit_; }
    float highTwistLimit() const { return highTwistLimit_; }
    void setTwistLimits(float lowDegrees, float highDegrees);
    // Degrees either way [Limit: 0..85; the swing about the swing axis cannot reach 90]. Defaults 40.
    float swing1Limit() const { return swing1Limit_; }
    float swing2Limit() const { return swing2Limit_; }
    void setSwingLimits(float swing1Degrees, float swing2Degrees);

    void visitFields(FieldVisitor& v) override;

protected:
    detail::JointLimits limits() const override;

private:
    Vector3 swingAxis_{0, 1, 0};
    float lowTwistLimit_ = -20.0f;
    float highTwistLimit_ = 70.0f;
    float swing1Limit_ = 40.0f;
    float swing2Limit_ = 40.0f;
};

}  // namespace engine
