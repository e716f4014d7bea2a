#pragma once
// The parkour trigger on the player. In a frame in which the touch button "Jump" goes down, and only
// while the armed controller is neither in an action nor hanging, it probes the obstacle ahead with two
// rays: one forward from the player's position + CheckForwardOfccit, distanceFromObstcale long; where
// it hits, one straight down from ClimpLedgesHieghestLength above the hit, as long, for the obstacle's
// top. When both hit, the first action of ParkourActionList whose check fits runs through the action
// runner with player control off; later actions are not tried.

#include <vector>

#include "engine/core/layers.h"
#include "engine/core/reflection_out_of_line.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class Animator;
}
class CombatController;
class ParkourAction;

class FreeClimbAndVault : public engine::ScriptBehaviour {
    ENGINE_CLASS(FreeClimbAndVault, engine::ScriptBehaviour)
public:
    // What one obstacle check found; every check starts from an empty record.
    struct ObsHitData {
        bool forwardHitFound = false;
        bool HighhitFound = false;
        engine::RaycastHit forwardHit;  // the obstacle's face
        engine::RaycastHit HightHit;    // its top surface
    };

    engine::Vector3 CheckForwardOfccit{0, 0.15f, 0};  // origin of the forward ray, from the position
    float distanceFromObstcale = 0.7f;                 // length of the forward ray
    float ClimpLedgesHieghestLength = 5;  // start height of the downward ray above the hit, and its length
    engine::LayerMask ObstacleLayerMask = engine::LayerMask::nothing();  // what both rays test
    std::vector<engine::Ref<ParkourAction>> ParkourActionList;          // in priority order
    // Taken when the component wakes: the animator on its object, the armed controller on the
    // animator's object.
    engine::Ref<engine::Animator> _playerAnimator;
    engine::Ref<CombatController> _thirdPersonController;
    ENGINE_FIELDS_OUT_OF_LINE()

    ObsHitData ObstacleCheck();

protected:
    void awake() override;
    void update() override;

private:
    engine::Routine DoParkourAction(engine::Ref<ParkourAction> action);
};
