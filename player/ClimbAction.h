#pragma once
// One climbing move as a data asset: its animator state, its move code and the target-matching window
// that puts a hand onto the hand-hold.
//
//   { "type": "ClimbAction", "fields": { "animationName": "Hang Hop Up", "Index": [0, 1, 0],
//     "MatchBodyPart": "RightHand", "MatchStratTime": 0.1, "MatchTargetTime": 0.6 } }
//
// Move codes (Index, compared for exact equality; z is not read): y = 3 grab a ledge from the ground,
// y = -3 drop from standing to hang below an edge, y = 2 climb up, y = -2 let go, y = 1 and -1 hop up
// and down, x = 1 and -1 hop right and left, x = 2 and -2 shimmy right and left.

#include <string>

#include "engine/animation/animator_controller.h"
#include "engine/core/data_asset.h"
#include "engine/math/vector.h"

class ClimbAction : public engine::DataAsset {
    ENGINE_CLASS(ClimbAction, engine::DataAsset)
public:
    std::string animationName;
    engine::Vector3 Index;  // the move code
    engine::AvatarTarget MatchBodyPart = engine::AvatarTarget::Root;  // pulled onto the hand-hold
    float MatchStratTime = 0;   // normalised time: matching and the turn start
    float MatchTargetTime = 0;  // normalised time by which the part is on the hand-hold
    ENGINE_FIELDS(animationName, Index, MatchBodyPart, MatchStratTime, MatchTargetTime)

    const std::string& Animname() const { return animationName; }
    engine::Vector3 _index() const { return Index; }
    engine::AvatarTarget MatchBody() const { return MatchBodyPart; }
    float MatchStartTime() const { return MatchStratTime; }
    float matchTargetTime() const { return MatchTargetTime; }
};
