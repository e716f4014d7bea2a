#pragma once
// Animator controllers: the state machines that animators run, loaded as JSON assets of the type
// "AnimatorController" (the format is documented in animator_controller.cpp).
//
// No skeleton is animated. A state is a clip of a given length with optional root motion (a velocity
// and a turn rate in the character's own frame) and animation events at normalised times; the body
// parts that target matching and inverse kinematics address are fixed offsets from the root.
//
// A controller is read-only once loaded and may be shared by any number of animators.

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/math/vector.h"

namespace engine {

// Hashing for name lookups by string_view without building a string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using NameIndex = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;  // also the default of an int, and 1/0 for a bool
};

enum class AnimatorConditionMode {
    If,        // bool true, or trigger set
    IfNot,     // bool false
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int not equal to the threshold
};

struct AnimatorCondition {
    int parameter = -1;  // index into AnimatorController::parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

// A named script operation called when a state's normalised time crosses `time`.
struct AnimationEventSpec {
    float time = 0;  // normalised, [Limit: >= 0]
    std::string function;
    MethodArg argument;
};

struct AnimatorStateSpec {
    std::string name;
    float length = 0;  // clip length in seconds at speed 1, [Limit: >= 0]
    bool loop = false;
    float speed = 1;   // playback speed of the state, [Limit: >= 0]
    Vector3 rootVelocity;    // units per second in the character's own frame, at speed 1
    float rootTurnRate = 0;  // degrees per second about the up axis, at speed 1
    std::vector<AnimationEventSpec> events;  // in ascending time
};

struct AnimatorTransitionSpec {
    int from = -1;  // state index, or -1 for any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    float duration = 0;        // seconds, or a fraction of the source state's length
    bool fixedDuration = true;
    bool hasExitTime = false;
    float exitTime = 0;        // normalised time of the source state
    float offset = 0;          // normalised start time in the destination
    bool canTransitionToSelf = false;  // for transitions from any state
};

struct AnimatorLayerSpec {
    std::string name;
    float defaultWeight = 1;  // the first layer always plays at full weight
    bool ikPass = false;
    int defaultState = -1;    // -1 when the layer has no states
    std::vector<AnimatorStateSpec> states;
    std::vector<AnimatorTransitionSpec> anyStateTransitions;     // checked first, in order
    std::vector<std::vector<AnimatorTransitionSpec>> transitions;  // per source state, in order

    // Index of a state by name, or -1.
    int findState(std::string_view stateName) const;
    NameIndex stateIndex;
};

// The body parts of target matching: root, body, left and right foot, left and right hand.
enum class AvatarTarget { Root = 0, Body = 1, LeftFoot = 2, RightFoot = 3, LeftHand = 4, RightHand = 5 };
inline constexpr int kAvatarTargetCount = 6;

class AnimatorController final : public Object {
    ENGINE_CLASS(AnimatorController, Object)
public:
    // Builds a controller from JSON text (the asset format), owned by the asset store. Problems in the
    // data are logged as warnings naming `source`, and the faulty part is left out; only text that is
    // not a JSON object gives null.
    static AnimatorController* fromJsonText(std::string_view text, std::string_view source = "controller");

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayerSpec>& layers() const { return layers_; }
    // Offset of a body part from the root in the character's own frame (zero for the root).
    Vector3 bodyPartOffset(AvatarTarget part) const;

    // -1 when there is no such parameter or layer.
    int findParameter(std::string_view parameterName) const;
    int findLayer(std::string_view layerName) const;

private:
    friend struct ControllerBuilder;
    std::vector<AnimatorParameter> parameters_;
    NameIndex parameterIndex_;
    std::vector<AnimatorLayerSpec> layers_;
    std::array<Vector3, kAvatarTargetCount> bodyParts_{};
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AvatarTarget, Root, Body, LeftFoot, RightFoot, LeftHand, RightHand)
