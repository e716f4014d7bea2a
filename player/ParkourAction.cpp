/*
 * Tests one obstacle hit against the move's tag and height window before writing anything to the
 * asset.
 */
#include "player/ParkourAction.h"

#include "engine/core/game_object.h"

using namespace engine;

bool ParkourAction::CheckifitPossible(const FreeClimbAndVault::ObsHitData& hitData, const Transform& player) {
    if (!ObstacleTag.empty()) {
        const GameObject* obstacle = hitData.forwardHit.gameObject();
        if (!obstacle || !obstacle->compareTag(ObstacleTag)) return false;
    }
    // Relative to the player: a top at y 1.9 with the player at 1.0 gives 0.9.
    const float height = hitData.HightHit.point.y - player.position().y;
    if (height < MinHighet || height > maxHighet) return false;
    if (RotateToObstacle) TargetRotation = Quaternion::lookRotation(-hitData.forwardHit.normal);
    if (enableTargetmatching) Matchposition = hitData.HightHit.point;
    return true;
}
