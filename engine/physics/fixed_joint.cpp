/*
 * Gives a fixed joint the default-constructed limits, with no field changed.
 */
#include "engine/physics/fixed_joint.h"

namespace engine {

detail::JointLimits FixedJoint::limits() const { return {}; }

}  // namespace engine
