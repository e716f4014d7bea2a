#pragma once
// A view-cone scanner: every 0.5 s it lists the targets within viewRadius on the Enemy layers whose
// direction lies less than half of viewAngel (degrees) off its forward axis and that no collider on
// the Obstcale layers hides. Nothing reads the list.

#include <vector>

#include "engine/core/layers.h"
#include "engine/core/reflection_out_of_line.h"
#include "engine/math/vector.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class Transform;
}

class FieldOfVeiw : public engine::ScriptBehaviour {
    ENGINE_CLASS(FieldOfVeiw, engine::ScriptBehaviour)
public:
    float viewRadius = 0;
    float viewAngel = 0;  // the cone's full angle, degrees
    engine::LayerMask Enemy = engine::LayerMask::nothing();
    engine::LayerMask Obstcale = engine::LayerMask::nothing();
    std::vector<engine::Ref<engine::Transform>> visibleTagets;  // each target once, in the order found
    float timer = 0;
    ENGINE_FIELDS_OUT_OF_LINE()

    // One scan.
    void VisibleTarget();
    // The horizontal unit direction `angelInDgree` degrees of yaw from world forward, or from this
    // object's own heading when `angelIsGlobel` is false.
    engine::Vector3 DireFromAngel(float angelInDgree, bool angelIsGlobel) const;

protected:
    void update() override;
};
