#pragma once
// One parkour move as a data asset: the animator state it plays, which obstacles it fits (an optional
// tag and a height window, both bounds inclusive) and how the move is matched onto the obstacle.
//
//   { "type": "ParkourAction", "fields": { "AnimationName": "Vault", "MinHighet": 0.6, "maxHighet": 1.2,
//     "RotateToObstacle": true, "matchBodyPart": "Root", "MatchStratTime": 0.1, "MatchTargetTime": 0.4 } }
//
// A successful check leaves the obstacle's top point and the rotation facing into it on the asset;
// being shared, the asset keeps those of the last successful check.

#include <string>

#include "engine/animation/animator_controller.h"
#include "engine/core/data_asset.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "player/FreeClimbAndVault.h"

namespace engine {
class Transform;
}

class ParkourAction : public engine::DataAsset {
    ENGINE_CLASS(ParkourAction, engine::DataAsset)
public:
    std::string AnimationName;  // animator state to cross-fade to
    std::string ObstacleTag;    // when not empty, the tag the obstacle must carry
    float MinHighet = 0;        // accepted obstacle heights above the player's position
    float maxHighet = 0;
    bool RotateToObstacle = false;     // turn the player to face the obstacle during the move
    bool enableTargetmatching = true;  // match a body part onto the obstacle's top
    engine::AvatarTarget matchBodyPart = engine::AvatarTarget::Root;
    float MatchStratTime = 0;   // normalised clip times of the match
    float MatchTargetTime = 0;
    engine::Vector3 MatchPositionWeight{0, 1, 0};  // by default the height alone
    ENGINE_FIELDS(AnimationName, ObstacleTag, MinHighet, maxHighet, RotateToObstacle, enableTargetmatching,
                  matchBodyPart, MatchStratTime, MatchTargetTime, MatchPositionWeight)

    // Written by a successful check, not persisted.
    engine::Vector3 Matchposition;      // the obstacle's top point
    engine::Quaternion TargetRotation;  // facing into the obstacle

    // Whether the move fits the obstacle for a player at `player`.
    bool CheckifitPossible(const FreeClimbAndVault::ObsHitData& hitData, const engine::Transform& player);

    const std::string& Animname() const { return AnimationName; }
    bool RotateforObs() const { return RotateToObstacle; }
    bool EnableTargetMatching() const { return enableTargetmatching; }
    engine::AvatarTarget MatchBody() const { return matchBodyPart; }
    float MatchStartTime() const { return MatchStratTime; }
    float matchTargetTime() const { return MatchTargetTime; }
    engine::Vector3 MatchPositionWieght() const { return MatchPositionWeight; }
};
