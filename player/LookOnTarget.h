#pragma once
// The lock-on beside the unarmed controller. While that controller aims or is in combat (isAiming or
// isInCombat), it points the look-at camera at a target among the objects tagged "Target" when it
// started, and the touch button "Look At" switches between the follow camera and the look-at view
// while the target is within DistanceToLookAtEnemy. The lock state is the controller's lookAt:
// locked means the follow camera's object is off.
//
// The target is the last entry, in list order, that is nearer than every live simple zombie listed
// before it: any entry nearer than the best so far becomes the pick, but only one that carries a
// ZombieHealth that is not dead lowers the best distance. Destroyed entries are skipped.

#include <vector>

#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class Transform;
}
class ThirdPersonController_UNARMED;

class LookOnTarget : public engine::ScriptBehaviour {
    ENGINE_CLASS(LookOnTarget, engine::ScriptBehaviour)
public:
    // On the same object, taken once before the first frame.
    engine::Ref<ThirdPersonController_UNARMED> thirdPersonController;
    // Every object tagged "Target" before the first frame; never refreshed.
    std::vector<engine::Ref<engine::GameObject>> Enemy;
    float DistanceToLookAtEnemy = 7;  // reach of the lock-on, units
    engine::Ref<engine::GameObject> TPC_Camera;     // the follow camera's object
    engine::Ref<engine::GameObject> LookAt_Camera;  // carries the look-at camera
    ENGINE_FIELDS_OUT_OF_LINE()

    // The target choice described above; null when no entry exists any more.
    engine::Ref<engine::Transform> NeasrstEnemy();
    void LookOn();

protected:
    void start() override;
    void update() override;

private:
    void unlock();
};
