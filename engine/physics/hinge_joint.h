#pragma once
// A hinge joint: its body turns only about the joint's axis, optionally within limits.

#include "engine/physics/joint.h"

namespace engine {

class HingeJoint final : public Joint {
    ENGINE_CLASS(HingeJoint, Joint)
public:
    // Off: the hinge turns freely. Default off.
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool use);
    // Degrees from the starting angle [Limit: -180..180, min <= max]. Default 0 and 0.
    float minLimit() const { return minLimit_; }
    float maxLimit() const { return maxLimit_; }
    void setLimits(float minDegrees, float maxDegrees);

    void visitFields(FieldVisitor& v) override;

protected:
    detail::JointLimits limits() const override;

private:
    bool useLimits_ = false;
    float minLimit_ = 0.0f;
    float maxLimit_ = 0.0f;
};

}  // namespace engine
