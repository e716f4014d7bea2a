/*
 * Keeps the hinge's limits in degrees and converts them to a range in radians about x when
 * limits() is called.
 */
#include "engine/physics/hinge_joint.h"

#include <algorithm>

#include "engine/math/mathf.h"

namespace engine {

namespace {
// Clamped before converting, so 270 degrees becomes 180.
float radians(float degrees) { return mathf::clamp(degrees, -180.0f, 180.0f) * mathf::Deg2Rad; }
}  // namespace

void HingeJoint::setUseLimits(bool use) {
    useLimits_ = use;
    changed();
}

void HingeJoint::setLimits(float minDegrees, float maxDegrees) {
    minLimit_ = std::min(minDegrees, maxDegrees);
    maxLimit_ = std::max(minDegrees, maxDegrees);
    changed();
}

void HingeJoint::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    v.field("useLimits", typeOf<bool>(), &useLimits_);
    v.field("minLimit", typeOf<float>(), &minLimit_);
    v.field("maxLimit", typeOf<float>(), &maxLimit_);
}

detail::JointLimits HingeJoint::limits() const {
    detail::JointLimits l;
    if (useLimits_) {
        // Sorted again because visitFields hands out pointers to both fields, so a write through
        // them bypasses the ordering in setLimits.
        l.angularLower.x = radians(std::min(minLimit_, maxLimit_));
        l.angularUpper.x = radians(std::max(minLimit_, maxLimit_));
    } else {
        l.angularLower.x = 1;  // lower above upper: free
        l.angularUpper.x = -1;
    }
    return l;
}

}  // namespace engine
