/*
 * Starts a vault or climb when the jump press meets an obstacle with a reachable top. The update
 * probes the obstacle, hands the hits to each action's check in turn and starts a routine for the
 * first that fits. The routine holds inAction and keeps player control off until the action runner
 * has finished, and inAction in turn blocks further triggers.
 */
#include "player/FreeClimbAndVault.h"

#include <optional>

#include "engine/animation/animator.h"
#include "engine/input/touch_controls.h"
#include "player/CombatController.h"
#include "player/ParkourAction.h"
#include "player/VaultAndClimbManager.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(FreeClimbAndVault, CheckForwardOfccit, distanceFromObstcale, ClimpLedgesHieghestLength,
                     ObstacleLayerMask, ParkourActionList, _playerAnimator, _thirdPersonController)

void FreeClimbAndVault::awake() {
    _playerAnimator = getComponent<Animator>();
    if (_playerAnimator) _thirdPersonController = _playerAnimator->getComponent<CombatController>();
}

void FreeClimbAndVault::update() {
    if (!TouchControls::getButtonDown("Jump")) return;
    if (_thirdPersonController->inAction || _thirdPersonController->isHanging) return;
    const ObsHitData hitData = ObstacleCheck();
    if (!hitData.forwardHitFound || !hitData.HighhitFound) return;
    for (const Ref<ParkourAction>& action : ParkourActionList) {
        if (!action || !action->CheckifitPossible(hitData, transform())) continue;
        startRoutine(DoParkourAction(action));
        return;
    }
}

FreeClimbAndVault::ObsHitData FreeClimbAndVault::ObstacleCheck() {
    ObsHitData hitData;
    const Transform& player = transform();
    hitData.forwardHitFound = Physics::raycast(player.position() + CheckForwardOfccit, player.forward(),
                                               hitData.forwardHit, distanceFromObstcale, ObstacleLayerMask);
    if (hitData.forwardHitFound) {
        // The ray runs from this height down to the height of the face hit. With the default 5 and
        // a hit at 0.15 it starts at 5.15, so a top at 1.2 is met after 3.95.
        const Vector3 above = hitData.forwardHit.point + Vector3::up() * ClimpLedgesHieghestLength;
        hitData.HighhitFound = Physics::raycast(above, Vector3::down(), hitData.HightHit, ClimpLedgesHieghestLength,
                                                ObstacleLayerMask);
    }
    return hitData;
}

Routine FreeClimbAndVault::DoParkourAction(Ref<ParkourAction> action) {
    // Set before the first wait, so a second press during the action starts nothing.
    _thirdPersonController->inAction = true;
    VaultAndClimbManager::instance->SetControl(false);
    // Stays empty for an action without target matching.
    std::optional<VaultAndClimbManager::MatchTargetParams> match;
    if (action->enableTargetmatching) {
        match = VaultAndClimbManager::MatchTargetParams{action->Matchposition, action->matchBodyPart,
                                                        action->MatchPositionWeight, action->MatchStratTime,
                                                        action->MatchTargetTime};
    }
    co_await VaultAndClimbManager::instance->DoAction(action->AnimationName, match, action->TargetRotation,
                                                      action->RotateToObstacle);
    // The manager and the controller may have been destroyed during the wait, so both are tested
    // again before use.
    if (VaultAndClimbManager::instance) VaultAndClimbManager::instance->SetControl(true);
    if (_thirdPersonController) _thirdPersonController->inAction = false;
}
