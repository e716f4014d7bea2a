#pragma once
// Keeps the player's animator layer "Aiming Layer" at full weight and, when ikActive, pins the left
// hand to lh_ik (a grip on the gun) in the inverse-kinematics pass; otherwise the hand and the look-at
// go back to weight 0.

#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class IkHelper : public engine::ScriptBehaviour {
    ENGINE_CLASS(IkHelper, engine::ScriptBehaviour)
public:
    engine::Ref<engine::Animator> animator;  // on the same object, taken once before the first frame
    bool ikActive = false;                   // pin the left hand
    engine::Ref<engine::Transform> lh_ik;    // the left hand's target
    ENGINE_FIELDS_OUT_OF_LINE()

    void onAnimatorIK(int layerIndex) override;

protected:
    void start() override;
    void update() override;
};
