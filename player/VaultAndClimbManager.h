#pragma once
// The player's action runner: plays one scripted full-body move (a vault or other parkour move, a
// ledge grab, a hop, a climb-up, a let-go) and switches player control off and on.
//
// A move cross-fades the animator's first layer into the named state over 0.2 s, optionally pulls one
// body part onto a world position by target matching and optionally turns the body towards a target
// rotation (at most 200 degrees a second, from the matching start on). The armed controller's
// inAction is set from the first step of the move, synchronously, to its end, so no second move or
// attack starts meanwhile. The move lasts the captured length of the state the animator goes into, or
// until that state leaves in a transition after 0.5 s.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/animation/animator_controller.h"
#include "engine/core/reflection_out_of_line.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

class VaultAndClimbManager : public engine::ScriptBehaviour {
    ENGINE_CLASS(VaultAndClimbManager, engine::ScriptBehaviour)
public:
    // One target-matching request, made per move.
    struct MatchTargetParams {
        engine::Vector3 pos;  // world position the part is to reach
        engine::AvatarTarget bodyPart = engine::AvatarTarget::Root;
        engine::Vector3 MatchPositionWieght;  // per axis: 0 leaves it free, 1 matches it
        float startTime = 0;   // normalised clip time: matching (and the turn) starts
        float targetTime = 0;  // normalised clip time by which the part is on pos
    };

    // The runner, registered when its object wakes (the last one to wake wins).
    static engine::Ref<VaultAndClimbManager> instance;

    // Taken from the runner's own object when it wakes.
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Animator> animator;
    ENGINE_FIELDS_OUT_OF_LINE()

    // Writes the armed controller's hasControl and switches the character controller to match; taking
    // control away also sets the animator float "Movement" to 0.
    void SetControl(bool hasControl);
    bool HasControl() const;
    void HasControl(bool value);

    // The move, to be awaited from the caller's own routine (the caller resumes in the frame in which
    // the move ends). Without matchParams nothing is matched and the turn starts at once.
    engine::Routine DoAction(std::string animName, std::optional<MatchTargetParams> matchParams,
                             engine::Quaternion targetRotation, bool rotate);
    // One matching request; nothing while a match runs or the first layer is in a transition.
    void MatchTarget(const MatchTargetParams& mp);

    // Moves started so far (counted at their first step), to tell whether another move began.
    uint64_t actionsStarted() const { return actionsStarted_; }

protected:
    void awake() override;

private:
    uint64_t actionsStarted_ = 0;
};
