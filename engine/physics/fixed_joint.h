#pragma once
// A fixed joint: holds its body rigidly to the connected body (or the world).

#include "engine/physics/joint.h"

namespace engine {

class FixedJoint final : public Joint {
    ENGINE_CLASS(FixedJoint, Joint)

protected:
    detail::JointLimits limits() const override;
};

}  // namespace engine
