#pragma once
// The animator: runs an AnimatorController on its object.
//
// Scripts write parameters during the frame; the animation pass (after the scripts' update and the
// routines) advances every animator once: state times, transitions, animation events, root motion,
// target matching and the inverse-kinematics pass. A parameter written in one frame therefore shows
// as a transition when the state is read in the next frame. A transition that starts is reported as
// in progress (its destination is the next state) until at least the next pass, even when its
// duration is 0. Nothing advances while the frame time is 0 (time scale 0) or the speed is 0.
//
// Bad calls from scripts (an unknown parameter, layer or state, a parameter of another type, a
// non-finite value) log a warning once per animator and name, and leave everything as it was; reads
// then give 0, false or an empty state.

#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class ScriptBehaviour;

struct AnimatorStateInfo {
    std::string name;          // empty when there is no state
    float length = 0;          // seconds one pass of the clip takes at the state's speed; 0 without a state
    float normalizedTime = 0;  // passes played; the integer part counts completed loops
    float speed = 0;           // the state's speed
    bool loop = false;
    bool isName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

struct MatchTargetWeightMask {
    Vector3 positionXYZWeight{1, 1, 1};  // per axis, 0 leaves the axis free, 1 matches it
    float rotationWeight = 0;            // 0..1
};

struct IKGoal {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0;  // 0..1
    float rotationWeight = 0;  // 0..1
};

// What the inverse-kinematics pass of one frame asked for. Reset before each pass: weights 0, goals
// on their body parts.
struct IKFrame {
    std::array<IKGoal, 4> goals;  // indexed by AvatarIKGoal
    float lookAtWeight = 0;       // 0..1
    Vector3 lookAtPosition;
    int frame = -1;               // Time::frameCount() of the pass; -1 before the first one
    const IKGoal& goal(AvatarIKGoal g) const { return goals[static_cast<size_t>(g)]; }
};

class Animator : public Behaviour {
    ENGINE_CLASS(Animator, Behaviour)
public:
    Animator() = default;
    ~Animator() override;

    Ref<AnimatorController> controller;
    float speed = 1;  // playback speed of every layer; 0 (or below) stops the animator
    ENGINE_FIELDS(controller, speed)

    // ---- parameters ------------------------------------------------------------------------------
    float getFloat(std::string_view name);
    void setFloat(std::string_view name, float value);
    // Moves the value toward `value` with a critically damped spring taking about `dampTime` seconds;
    // calling it every frame with the frame time converges on the value.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    int getInteger(std::string_view name);
    void setInteger(std::string_view name, int value);
    bool getBool(std::string_view name);
    void setBool(std::string_view name, bool value);
    // A trigger stays set until a transition that tests it fires (or it is reset).
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // ---- layers ----------------------------------------------------------------------------------
    int layerCount() const;
    // -1 (and a warning) for an unknown name.
    int getLayerIndex(std::string_view layerName);
    std::string getLayerName(int layerIndex);
    // 0..1. The first layer always plays at full weight whatever its stored weight.
    float getLayerWeight(int layerIndex);
    void setLayerWeight(int layerIndex, float weight);

    // ---- states ----------------------------------------------------------------------------------
    AnimatorStateInfo getCurrentAnimatorStateInfo(int layerIndex);
    // The destination of the running transition; empty (no name, length 0) when none runs.
    AnimatorStateInfo getNextAnimatorStateInfo(int layerIndex);
    bool isInTransition(int layerIndex);
    // Starts a transition to the named state over `fixedDuration` seconds at the next animation pass,
    // interrupting a running one. Layer -1: the first layer that has the state. The destination
    // starts `fixedTimeOffset` seconds into its clip.
    void crossFadeInFixedTime(std::string_view stateName, float fixedDuration, int layerIndex = -1,
                              float fixedTimeOffset = 0.0f);

    // ---- root motion -----------------------------------------------------------------------------
    // The motion of the last animation pass, in world space. When a script on the object overrides
    // onAnimatorMove it is called instead of moving the object and reads these; otherwise the object
    // moves by them (through its enabled character controller when it has one).
    Vector3 deltaPosition() const { return deltaPosition_; }
    Quaternion deltaRotation() const { return deltaRotation_; }

    // ---- target matching -------------------------------------------------------------------------
    // Brings a body part onto a world position and rotation while the first layer's current state
    // plays from `startNormalizedTime` to `targetNormalizedTime`, by adding to the root motion. A
    // request made while the first layer is in a transition is ignored; a new request replaces a
    // running one. Matching ends at the target time, or when the state is left.
    void matchTarget(Vector3 matchPosition, Quaternion matchRotation, AvatarTarget targetBodyPart,
                     const MatchTargetWeightMask& weightMask, float startNormalizedTime,
                     float targetNormalizedTime = 1.0f);
    bool isMatchingTarget() const { return match_.active; }
    // World position of a body part: the root plus the part's offset from the controller.
    Vector3 bodyPartPosition(AvatarTarget part) const;

    // ---- inverse kinematics: call from onAnimatorIK ---------------------------------------------
    void setIKPosition(AvatarIKGoal goal, Vector3 position);
    void setIKRotation(AvatarIKGoal goal, Quaternion rotation);
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 getIKPosition(AvatarIKGoal goal) const;
    Quaternion getIKRotation(AvatarIKGoal goal) const;
    float getIKPositionWeight(AvatarIKGoal goal) const;
    float getIKRotationWeight(AvatarIKGoal goal) const;
    void setLookAtWeight(float weight);
    void setLookAtPosition(Vector3 position);
    // The goals of the last inverse-kinematics pass.
    const IKFrame& ikFrame() const { return ik_; }

    // Advances the animator by `deltaTime` seconds of scaled time; the animation pass calls this.
    void evaluate(float deltaTime);

protected:
    void engineEnable() override;
    void engineDisable() override;

private:
    struct LayerState {
        int current = -1;
        float currentTime = 0;  // seconds into the current state's clip
        int next = -1;
        float nextTime = 0;
        float elapsed = 0;      // of the running transition
        float duration = 0;
        float weight = 0;
        bool currentFresh = true;  // entered and not yet advanced
        bool nextFresh = false;
        int pendingState = -1;  // requested cross-fade, applied at the next pass
        float pendingDuration = 0;
        float pendingOffset = 0;
    };
    struct MatchRequest {
        bool active = false;
        int state = -1;
        Vector3 position;
        Quaternion rotation;
        AvatarTarget part = AvatarTarget::Root;
        MatchTargetWeightMask mask;
        float start = 0, target = 1;
    };

    // Binds the runtime state to the controller when it changed; false without a controller.
    bool ready();
    int parameter(std::string_view name, AnimatorParameterType type, const char* operation);
    LayerState* layer(int layerIndex, const char* operation);
    AnimatorStateInfo stateInfo(int layerIndex, int state, float time) const;
    void warnOnce(const std::string& key, const std::string& text);
    bool conditionsHold(const AnimatorTransitionSpec& t, std::vector<int>& triggers) const;
    void startTransition(LayerState& l, int to, float duration, float offsetSeconds);
    void advanceLayer(int index, float dt, std::vector<int>& consumed, Vector3& velocity, float& turn);
    void fireEvents(const AnimatorStateSpec& state, float fromNorm, float toNorm, bool fresh);
    void applyMatch(float fromNorm, float toNorm);
    void applyRootMotion();
    void runIKPass();

    const AnimatorController* bound_ = nullptr;
    int boundId_ = 0;
    std::vector<float> values_;
    std::vector<float> dampVelocity_;
    std::vector<LayerState> layers_;
    std::unordered_set<std::string> warned_;
    Vector3 deltaPosition_;
    Quaternion deltaRotation_;
    MatchRequest match_;
    IKFrame ik_;
    bool registered_ = false;
    friend class AnimationSystem;
    detail::ListHook systemHook_;  // place in the animation pass
    // Per-pass scratch: the first layer's state and the range it crossed (for matching), the range the
    // source of a possible transition crossed, and trigger lists.
    int matchState_ = -1;
    float matchFrom_ = 0, matchTo_ = 0;
    float exitFrom_ = 0, exitTo_ = 0;
    bool exitFresh_ = false;
    std::vector<int> scratchTriggers_, scratchConsumed_;
    // The scripts on the object that may handle root motion, as of componentsAdded() == rootMotionFor_.
    std::vector<Ref<ScriptBehaviour>> rootMotionScripts_;
    uint32_t rootMotionFor_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AvatarIKGoal, LeftFoot, RightFoot, LeftHand, RightHand)
