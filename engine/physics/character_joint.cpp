/*
 * Turns swing axis and degree limits into the radian limits a joint constraint is built from.
 * Setters store their arguments without clamping and call changed(); limits() does the clamping
 * when it is read, so it also covers values written through visitFields.
 */
#include "engine/physics/character_joint.h"

#include <algorithm>

#include "engine/math/mathf.h"

namespace engine {

namespace {
float radians(float degrees) { return mathf::clamp(degrees, -180.0f, 180.0f) * mathf::Deg2Rad; }
}  // namespace

void CharacterJoint::setSwingAxis(Vector3 axis) {
    // A NaN or infinite axis is dropped and the old one kept, since it would spoil the joint
    // frame.
    if (!axis.isFinite()) return;
    swingAxis_ = axis;
    changed();
}

void CharacterJoint::setTwistLimits(float lowDegrees, float highDegrees) {
    lowTwistLimit_ = std::min(lowDegrees, highDegrees);
    highTwistLimit_ = std::max(lowDegrees, highDegrees);
    changed();
}

void CharacterJoint::setSwingLimits(float swing1Degrees, float swing2Degrees) {
    swing1Limit_ = swing1Degrees;
    swing2Limit_ = swing2Degrees;
    changed();
}

void CharacterJoint::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    v.field("swingAxis", typeOf<Vector3>(), &swingAxis_);
    v.field("lowTwistLimit", typeOf<float>(), &lowTwistLimit_);
    v.field("highTwistLimit", typeOf<float>(), &highTwistLimit_);
    v.field("swing1Limit", typeOf<float>(), &swing1Limit_);
    v.field("swing2Limit", typeOf<float>(), &swing2Limit_);
}

detail::JointLimits CharacterJoint::limits() const {
    detail::JointLimits l;
    l.secondaryAxis = swingAxis_;
    // Ordered again here because loaded fields bypass setTwistLimits: low 70 and high -20 still
    // give -20..70.
    l.angularLower.x = radians(std::min(lowTwistLimit_, highTwistLimit_));
    l.angularUpper.x = radians(std::max(lowTwistLimit_, highTwistLimit_));
    // A swing1Limit of 40 becomes about 0.698 rad, used as -0.698..0.698 about Y; a negative value
    // clamps to 0 and locks that swing.
    const float s1 = mathf::clamp(swing1Limit_, 0.0f, 85.0f) * mathf::Deg2Rad;
    const float s2 = mathf::clamp(swing2Limit_, 0.0f, 85.0f) * mathf::Deg2Rad;
    l.angularLower.y = -s1;
    l.angularUpper.y = s1;
    l.angularLower.z = -s2;
    l.angularUpper.z = s2;
    return l;
}

}  // namespace engine
