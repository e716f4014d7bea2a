/*
 * Plays a scripted body move as a coroutine. DoAction flags the combat controller as busy, starts
 * the cross-fade, waits one frame, then loops once per frame, turning the body and requesting
 * target matching until the clip length has passed or the state is left. DoAction does not touch
 * hasControl; SetControl and the HasControl pair handle that separately.
 */
#include "player/VaultAndClimbManager.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/character_controller.h"
#include "engine/runtime/runtime.h"
#include "player/CombatController.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(VaultAndClimbManager, characterController, animator)

Ref<VaultAndClimbManager> VaultAndClimbManager::instance;

namespace {
constexpr int kActionLayer = 0;
constexpr float kCrossFadeSeconds = 0.2f;
constexpr float kTurnDegreesPerSecond = 200.0f;
// A transition out of the move's state ends the move only after this long.
constexpr float kShortestMoveSeconds = 0.5f;

// Skips the write when there is no combat controller, so a move can still run to its end without
// one.
void setInAction(bool value) {
    if (CombatController::instance) CombatController::instance->inAction = value;
}
}  // namespace

void VaultAndClimbManager::awake() {
    instance = Ref<VaultAndClimbManager>(this);
    characterController = getComponent<CharacterController>();
    animator = getComponent<Animator>();
}

void VaultAndClimbManager::SetControl(bool hasControl) {
    CombatController::instance->hasControl = hasControl;
    characterController->setEnabled(hasControl);
    if (!hasControl) animator->setFloat("Movement", 0.0f);
}

bool VaultAndClimbManager::HasControl() const { return CombatController::instance->hasControl; }

void VaultAndClimbManager::HasControl(bool value) { CombatController::instance->hasControl = value; }

Routine VaultAndClimbManager::DoAction(std::string animName, std::optional<MatchTargetParams> matchParams,
                                       Quaternion targetRotation, bool rotate) {
    // The move runs on the caller's routine; this runner may go first.
    const Ref<VaultAndClimbManager> self(this);
    ++actionsStarted_;
    setInAction(true);
    animator->crossFadeInFixedTime(animName, kCrossFadeSeconds, kActionLayer);
    // The animator takes up the cross-fade in its own update, so the next state is read a frame
    // later.
    co_await Wait::frame();
    // Either object may be gone after the wait; the flag is cleared here too, or it would stay
    // set.
    if (!self || !animator) {
        setInAction(false);
        co_return;
    }

    const AnimatorStateInfo state = animator->getNextAnimatorStateInfo(kActionLayer);
    // A mismatch is only logged: the move goes on with the length of the state that was found.
    if (state.name != animName) Log::error("The parkour animation is wrong!");
    const float length = state.length;
    const float turnThreshold = matchParams ? matchParams->startTime : 0.0f;
    float timer = 0.0f;
    while (timer <= length) {
        timer += Time::deltaTime();
        // A state of length 0 counts as past any threshold.
        const float played = length > 0.0f ? timer / length : mathf::Infinity;
        Transform& body = transform();
        // With a length of 2 s and a start time of 0.25, turning begins once timer exceeds 0.5 s.
        if (rotate && played > turnThreshold)
            body.setRotation(Quaternion::rotateTowards(body.rotation(), targetRotation,
                                                       kTurnDegreesPerSecond * Time::deltaTime()));
        // Repeated each frame because MatchTarget drops requests during a transition, which
        // includes the opening cross-fade.
        if (matchParams) MatchTarget(*matchParams);
        // The opening cross-fade is a transition as well; the minimum time keeps it from ending
        // the move.
        if (animator->isInTransition(kActionLayer) && timer > kShortestMoveSeconds) break;
        co_await Wait::frame();
        if (!self || !animator) break;
    }
    setInAction(false);
}

void VaultAndClimbManager::MatchTarget(const MatchTargetParams& mp) {
    if (animator->isMatchingTarget() || animator->isInTransition(kActionLayer)) return;
    MatchTargetWeightMask mask;
    mask.positionXYZWeight = mp.MatchPositionWieght;
    // Matching moves the position only, leaving rotation to the turn in DoAction.
    mask.rotationWeight = 0.0f;
    animator->matchTarget(mp.pos, transform().rotation(), mp.bodyPart, mask, mp.startTime, mp.targetTime);
}
