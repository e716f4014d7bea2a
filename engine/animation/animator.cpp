// The animator's pass, once per frame for each layer in index order:
//   1. advance the current state (and the destination of a running transition) by the frame time times
//      the animator's and the state's speed; fire the animation events whose times were crossed;
//      collect the layer's root motion (blended across a transition, scaled by the layer weight);
//   2. complete a transition whose time is up;
//   3. start a requested cross-fade, or else the first transition whose conditions hold (transitions
//      from any state first). A transition that starts here is not advanced until the next pass.
// Then triggers used by fired transitions are cleared, target matching adds its correction to the
// root motion, the root motion is handed to the scripts or applied, and the inverse-kinematics pass
// runs for the layers that ask for it.
//
// Crossings use half-open ranges of normalised time, (from, to], closed at the start for a state that
// has just been entered, so an event at 0 fires on entry and one at 1 when the clip ends. Looping
// states cross k + t for every whole k; other states cross t once.

#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {

namespace {
constexpr int kMaxCrossingsPerPass = 16;  // a tiny looping clip cannot flood a frame with events

const char* typeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// The result counts whole passes and is not wrapped: 3 s into a 2 s clip is 1.5. A state without
// length jumps from 0 to 1 as soon as time passes, so its events and exit time can still be
// crossed.
float normalized(const AnimatorStateSpec& s, float time) {
    if (s.length > 0.0f) return time / s.length;
    return time > 0.0f ? 1.0f : 0.0f;
}

// Seconds one pass of the state takes at its speed.
float passSeconds(const AnimatorStateSpec& s) { return s.speed > 0.0f ? s.length / s.speed : s.length; }

// Calls fn(k) for each whole k >= 0 with k + t in the crossing range; once with k = 0 for a state that
// does not loop.
template <class Fn>
void forEachCrossing(bool loop, float t, float from, float to, bool closedStart, Fn&& fn) {
    auto inside = [&](float x) { return (closedStart ? x >= from : x > from) && x <= to; };
    // An empty or reversed range crosses nothing. A range of zero width still counts for a state
    // just entered, where a time equal to the start is inside.
    if (!(to > from) && !(closedStart && to >= from)) return;
    if (!loop) {
        if (inside(t)) fn();
        return;
    }
    // Starts at the last pass whose crossing is not after the range start, but not below 0. With t
    // = 0.25 and the range (1.1, 3.3], k starts at 0; 0.25 is rejected, then 1.25, 2.25 and 3.25
    // each call fn.
    float k = std::max(0.0f, std::floor(from - t));
    // The limit counts the steps tried, including a first one that may lie before the range.
    for (int n = 0; n < kMaxCrossingsPerPass && k + t <= to; ++n, k += 1.0f)
        if (inside(k + t)) fn();
}

int goalTarget(int goal) { return goal + 2; }  // LeftFoot..RightHand -> AvatarTarget LeftFoot..RightHand

// Root motion moves through an enabled character controller, so it collides like any other move.
void moveObject(GameObject& go, Vector3 delta, Quaternion turn) {
    Transform& t = go.transform();
    Ref<CharacterController> controller = go.getComponent<CharacterController>();
    if (controller && controller->isInWorld()) controller->move(delta);
    else t.setPosition(t.position() + delta);
    // The turn goes on the left, the same order applyMatch() uses when it predicts the new
    // rotation; swapping it would make matching miss.
    t.setRotation(turn * t.rotation());
}

// Guards the index into the four IK goals, since an enum can hold a value outside its names.
bool validGoal(AvatarIKGoal g) { return static_cast<int>(g) >= 0 && static_cast<int>(g) < 4; }
}  // namespace

// Covers an animator destroyed while still registered, which would otherwise leave its entry in
// the system's list. The runtime itself may already be gone by then.
Animator::~Animator() {
    if (registered_ && Runtime::exists())
        if (auto* sys = Runtime::current().findSystem<AnimationSystem>()) sys->remove(*this);
}

void Animator::engineEnable() {
    Runtime::current().system<AnimationSystem>().add(*this);
    registered_ = true;
}

// Only the registration ends here. Parameters, layer states and times stay, so an animator enabled
// again with the same controller carries on where it stopped.
void Animator::engineDisable() {
    if (registered_)
        if (auto* sys = Runtime::current().findSystem<AnimationSystem>()) sys->remove(*this);
    registered_ = false;
}

// The key, not the text, decides whether a message is new. All operations share the key "no
// controller", so only the first of them to fail is named in the log.
void Animator::warnOnce(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) Log::warning("Animator on '" + gameObject().name() + "': " + text);
}

// Binds the animator to its controller and must succeed before bound_, values_ or layers_ are
// used. Assigning another controller takes effect at the next call, which discards parameter
// values, damping, layer states, any match request and the root motion.
bool Animator::ready() {
    const AnimatorController* c = controller.get();
    // The instance id is compared too, because a new controller may be allocated at the address of
    // a destroyed one.
    if (c && c == bound_ && c->instanceId() == boundId_) return true;
    bound_ = c;
    boundId_ = c ? c->instanceId() : 0;
    values_.clear();
    dampVelocity_.clear();
    layers_.clear();
    match_ = {};
    deltaPosition_ = {};
    deltaRotation_ = Quaternion::identity();
    if (!c) return false;
    // Parameters of all types share one float array, in the controller's order, so an index from
    // findParameter() or a condition fits both lists.
    for (const AnimatorParameter& p : c->parameters()) values_.push_back(p.defaultFloat);
    dampVelocity_.assign(values_.size(), 0.0f);
    for (const AnimatorLayerSpec& l : c->layers()) {
        LayerState s;
        s.current = l.defaultState;
        s.weight = l.defaultWeight;
        layers_.push_back(s);
    }
    return true;
}

// ---- parameters ----------------------------------------------------------------------------------

int Animator::parameter(std::string_view name, AnimatorParameterType type, const char* operation) {
    // Resolves a name to an index into values_, or to -1 after a warning. Callers must test the
    // result; the getters then return 0 or false and the setters change nothing.
    if (!ready()) {
        warnOnce("no controller", std::string("it has no controller; ") + operation + " does nothing");
        return -1;
    }
    const int i = bound_->findParameter(name);
    if (i < 0) {
        warnOnce("parameter " + std::string(name), "there is no parameter '" + std::string(name) + "'");
        return -1;
    }
    const AnimatorParameterType actual = bound_->parameters()[static_cast<size_t>(i)].type;
    if (actual != type) {
        warnOnce("type " + std::string(name), "'" + std::string(name) + "' is a " + typeName(actual) +
                                                   " parameter; " + operation + " does nothing");
        return -1;
    }
    return i;
}

float Animator::getFloat(std::string_view name) {
    const int i = parameter(name, AnimatorParameterType::Float, "getFloat");
    return i < 0 ? 0.0f : values_[static_cast<size_t>(i)];
}

void Animator::setFloat(std::string_view name, float value) {
    const int i = parameter(name, AnimatorParameterType::Float, "setFloat");
    if (i < 0) return;
    // A NaN or infinity is refused because it would stay in the parameter and spoil later
    // conditions and damping.
    if (!std::isfinite(value)) {
        warnOnce("value " + std::string(name), "'" + std::string(name) + "' cannot be set to a value that is not finite");
        return;
    }
    values_[static_cast<size_t>(i)] = value;
}

void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    const int i = parameter(name, AnimatorParameterType::Float, "setFloat");
    if (i < 0) return;
    if (!std::isfinite(value) || !std::isfinite(dampTime) || !std::isfinite(deltaTime)) {
        warnOnce("value " + std::string(name), "'" + std::string(name) + "' cannot be set to a value that is not finite");
        return;
    }
    float& v = values_[static_cast<size_t>(i)];
    // The velocity is kept for each parameter between calls, so a damped change continues smoothly
    // when this is called frame after frame. The undamped overload leaves it untouched.
    float& vel = dampVelocity_[static_cast<size_t>(i)];
    // Without elapsed time neither the value nor its velocity changes.
    if (deltaTime <= 0.0f) return;
    v = mathf::smoothDamp(v, value, vel, std::max(dampTime, 0.0f), deltaTime);
}

int Animator::getInteger(std::string_view name) {
    const int i = parameter(name, AnimatorParameterType::Int, "getInteger");
    return i < 0 ? 0 : static_cast<int>(values_[static_cast<size_t>(i)]);
}

void Animator::setInteger(std::string_view name, int value) {
    const int i = parameter(name, AnimatorParameterType::Int, "setInteger");
    // Stored as a float, which holds whole numbers exactly up to 16777216 in size; larger ones may
    // be rounded.
    if (i >= 0) values_[static_cast<size_t>(i)] = static_cast<float>(value);
}

bool Animator::getBool(std::string_view name) {
    const int i = parameter(name, AnimatorParameterType::Bool, "getBool");
    return i >= 0 && values_[static_cast<size_t>(i)] != 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
    const int i = parameter(name, AnimatorParameterType::Bool, "setBool");
    if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

void Animator::setTrigger(std::string_view name) {
    const int i = parameter(name, AnimatorParameterType::Trigger, "setTrigger");
    // The trigger stays set over later passes until a fired transition uses it or resetTrigger()
    // clears it. Setting it twice is the same as setting it once.
    if (i >= 0) values_[static_cast<size_t>(i)] = 1.0f;
}

void Animator::resetTrigger(std::string_view name) {
    const int i = parameter(name, AnimatorParameterType::Trigger, "resetTrigger");
    if (i >= 0) values_[static_cast<size_t>(i)] = 0.0f;
}

// ---- layers --------------------------------------------------------------------------------------

int Animator::layerCount() const {
    // Reads the assigned controller directly, so this works in a const method and does not rebind
    // the animator.
    const AnimatorController* c = controller.get();
    return c ? static_cast<int>(c->layers().size()) : 0;
}

// Gives checked access to a layer's running state. The pointer leads into layers_, which ready()
// rebuilds when the controller changes, so do not keep it across calls into scripts.
Animator::LayerState* Animator::layer(int layerIndex, const char* operation) {
    if (!ready()) {
        warnOnce("no controller", std::string("it has no controller; ") + operation + " does nothing");
        return nullptr;
    }
    if (layerIndex < 0 || layerIndex >= static_cast<int>(layers_.size())) {
        // The key holds the operation and the index, so each wrong combination is reported once.
        warnOnce(std::string("layer index ") + operation + std::to_string(layerIndex),
                 std::string(operation) + ": layer index " + std::to_string(layerIndex) + " is out of range (" +
                     std::to_string(layers_.size()) + " layers)");
        return nullptr;
    }
    return &layers_[static_cast<size_t>(layerIndex)];
}

int Animator::getLayerIndex(std::string_view layerName) {
    if (!ready()) {
        warnOnce("no controller", "it has no controller; getLayerIndex gives -1");
        return -1;
    }
    const int i = bound_->findLayer(layerName);
    if (i < 0) warnOnce("layer " + std::string(layerName), "there is no layer '" + std::string(layerName) + "'");
    return i;
}

std::string Animator::getLayerName(int layerIndex) {
    if (!layer(layerIndex, "getLayerName")) return {};
    return bound_->layers()[static_cast<size_t>(layerIndex)].name;
}

float Animator::getLayerWeight(int layerIndex) {
    LayerState* l = layer(layerIndex, "getLayerWeight");
    return l ? l->weight : 0.0f;
}

void Animator::setLayerWeight(int layerIndex, float weight) {
    LayerState* l = layer(layerIndex, "setLayerWeight");
    if (!l) return;
    if (!std::isfinite(weight)) {
        warnOnce("layer weight", "a layer weight must be finite");
        return;
    }
    // Layer 0 stores its weight like the others, but advanceLayer() counts that layer as 1
    // whatever is set here.
    l->weight = mathf::clamp01(weight);
}

// ---- states --------------------------------------------------------------------------------------

AnimatorStateInfo Animator::stateInfo(int layerIndex, int state, float time) const {
    AnimatorStateInfo info;
    // A negative index means no state, as for the next state outside a transition, and gives the
    // default info.
    if (state < 0) return info;
    const AnimatorStateSpec& s = bound_->layers()[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
    info.name = s.name;
    // The length is in real seconds while the normalised time uses clip time: a 2 s clip at speed
    // 2 has length 1 and, after half a second, clip time 1 and normalised time 0.5.
    info.length = passSeconds(s);
    info.normalizedTime = normalized(s, time);
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layerIndex) {
    LayerState* l = layer(layerIndex, "getCurrentAnimatorStateInfo");
    return l ? stateInfo(layerIndex, l->current, l->currentTime) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::getNextAnimatorStateInfo(int layerIndex) {
    LayerState* l = layer(layerIndex, "getNextAnimatorStateInfo");
    return l ? stateInfo(layerIndex, l->next, l->nextTime) : AnimatorStateInfo{};
}

bool Animator::isInTransition(int layerIndex) {
    LayerState* l = layer(layerIndex, "isInTransition");
    return l && l->next >= 0;
}

void Animator::crossFadeInFixedTime(std::string_view stateName, float fixedDuration, int layerIndex,
                                    float fixedTimeOffset) {
    // Checked here and not left to layer(), because the search below already reads layers_ and
    // bound_.
    if (!ready()) {
        warnOnce("no controller", "it has no controller; crossFadeInFixedTime does nothing");
        return;
    }
    if (layerIndex == -1) {
        // With -1 the lowest layer that has the state is chosen; the loop ends as soon as
        // layerIndex is set.
        for (size_t i = 0; i < layers_.size() && layerIndex == -1; ++i)
            if (bound_->layers()[i].findState(stateName) >= 0) layerIndex = static_cast<int>(i);
    }
    if (layerIndex == -1) {
        warnOnce("state " + std::string(stateName), "no layer has a state '" + std::string(stateName) + "'");
        return;
    }
    LayerState* l = layer(layerIndex, "crossFadeInFixedTime");
    if (!l) return;
    const int target = bound_->layers()[static_cast<size_t>(layerIndex)].findState(stateName);
    if (target < 0) {
        warnOnce("state " + std::string(stateName), "layer " + std::to_string(layerIndex) + " has no state '" +
                                                        std::string(stateName) + "'");
        return;
    }
    // Only records the request; advanceLayer() starts it in its third step. A second request
    // before then replaces the first. One made by an animation event of the same layer starts in
    // that same pass.
    l->pendingState = target;
    // A duration that is negative or not finite becomes 0, which completes the fade in the pass
    // after it starts.
    l->pendingDuration = std::isfinite(fixedDuration) ? std::max(0.0f, fixedDuration) : 0.0f;
    l->pendingOffset = std::isfinite(fixedTimeOffset) ? std::max(0.0f, fixedTimeOffset) : 0.0f;
}

// ---- target matching -----------------------------------------------------------------------------

void Animator::matchTarget(Vector3 matchPosition, Quaternion matchRotation, AvatarTarget targetBodyPart,
                           const MatchTargetWeightMask& weightMask, float startNormalizedTime,
                           float targetNormalizedTime) {
    // Matching follows layer 0 only, whose times advanceLayer() records for it.
    LayerState* l = layer(0, "matchTarget");
    if (!l || l->current < 0) return;
    if (l->next >= 0 || l->pendingState >= 0) return;  // ignored during a transition
    const int part = static_cast<int>(targetBodyPart);
    if (part < 0 || part >= kAvatarTargetCount || !matchPosition.isFinite() || !matchRotation.isFinite() ||
        !std::isfinite(startNormalizedTime) || !std::isfinite(targetNormalizedTime) ||
        !weightMask.positionXYZWeight.isFinite() || !std::isfinite(weightMask.rotationWeight)) {
        warnOnce("match", "matchTarget needs a known body part and finite values; the request is ignored");
        return;
    }
    match_.active = true;
    // Remembered so that evaluate() can drop the request once layer 0 has moved on to another
    // state.
    match_.state = l->current;
    match_.position = matchPosition;
    match_.rotation = matchRotation.normalized();
    match_.part = targetBodyPart;
    match_.mask = weightMask;
    match_.start = startNormalizedTime;
    // The end is not allowed before the start. When both are equal, the whole correction lands in
    // the first pass that reaches them.
    match_.target = std::max(startNormalizedTime, targetNormalizedTime);
}

Vector3 Animator::bodyPartPosition(AvatarTarget part) const {
    const Transform& t = transform();
    // Without a controller that is both bound and still assigned, the offset is zero and the
    // object's own position is given.
    const Vector3 offset = bound_ && controller.get() == bound_ ? bound_->bodyPartOffset(part) : Vector3{};
    return t.position() + t.rotation() * offset;
}

void Animator::applyMatch(float fromNorm, float toNorm) {
    MatchRequest& m = match_;
    if (toNorm < m.start) return;
    // A pass that begins before the window counts only from the window's start.
    const float from = std::max(fromNorm, m.start);
    const bool done = toNorm >= m.target;
    float f = 1.0f;
    // Takes the share of the remaining error that this pass covers of the remaining window. With a
    // window ending at 0.6, a pass from 0.3 to 0.4 corrects a third; the pass that reaches 0.6
    // corrects the rest. The small limit avoids dividing by almost nothing.
    if (!done && m.target - from > 1e-6f) f = mathf::clamp01((toNorm - from) / (m.target - from));
    const Transform& t = transform();
    // Rotation first, so the position correction uses the part's offset in its final orientation.
    Quaternion rootRotation = deltaRotation_ * t.rotation();
    const float rw = mathf::clamp01(m.mask.rotationWeight) * f;
    if (rw > 0.0f) {
        // This is the turn that takes the root, as it will stand after this pass, to the requested
        // rotation. Slerping from identity applies only the weighted part of it.
        const Quaternion error = m.rotation * Quaternion::inverse(rootRotation);
        deltaRotation_ = Quaternion::slerp(Quaternion::identity(), error, rw) * deltaRotation_;
        rootRotation = deltaRotation_ * t.rotation();
    }
    const Vector3 partPosition = t.position() + deltaPosition_ + rootRotation * bound_->bodyPartOffset(m.part);
    // Measured after the pass's own root motion, so the clip's movement counts towards the target
    // and only the remainder is corrected, axis by axis.
    const Vector3 error = m.position - partPosition;
    deltaPosition_ += Vector3::scale(error, m.mask.positionXYZWeight) * f;
    if (done) m.active = false;
}

// ---- inverse kinematics --------------------------------------------------------------------------

void Animator::setIKPosition(AvatarIKGoal goal, Vector3 position) {
    // An unknown goal or a value that is not finite is ignored without a warning. Set goals from
    // onAnimatorIK: a value set earlier is overwritten when runIKPass() resets them.
    if (validGoal(goal) && position.isFinite()) ik_.goals[static_cast<size_t>(goal)].position = position;
}
void Animator::setIKRotation(AvatarIKGoal goal, Quaternion rotation) {
    if (validGoal(goal) && rotation.isFinite()) ik_.goals[static_cast<size_t>(goal)].rotation = rotation.normalized();
}
void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (validGoal(goal) && std::isfinite(weight)) ik_.goals[static_cast<size_t>(goal)].positionWeight = mathf::clamp01(weight);
}
void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (validGoal(goal) && std::isfinite(weight)) ik_.goals[static_cast<size_t>(goal)].rotationWeight = mathf::clamp01(weight);
}
Vector3 Animator::getIKPosition(AvatarIKGoal goal) const {
    return validGoal(goal) ? ik_.goals[static_cast<size_t>(goal)].position : Vector3{};
}
Quaternion Animator::getIKRotation(AvatarIKGoal goal) const {
    return validGoal(goal) ? ik_.goals[static_cast<size_t>(goal)].rotation : Quaternion::identity();
}
float Animator::getIKPositionWeight(AvatarIKGoal goal) const {
    return validGoal(goal) ? ik_.goals[static_cast<size_t>(goal)].positionWeight : 0.0f;
}
float Animator::getIKRotationWeight(AvatarIKGoal goal) const {
    return validGoal(goal) ? ik_.goals[static_cast<size_t>(goal)].rotationWeight : 0.0f;
}
void Animator::setLookAtWeight(float weight) {
    if (std::isfinite(weight)) ik_.lookAtWeight = mathf::clamp01(weight);
}
void Animator::setLookAtPosition(Vector3 position) {
    if (position.isFinite()) ik_.lookAtPosition = position;
}

void Animator::runIKPass() {
    const auto& specs = bound_->layers();
    bool any = false;
    for (const AnimatorLayerSpec& l : specs) any = any || l.ikPass;
    // Without a layer that asks for it, the stored goals and the frame stamp stay as they are.
    if (!any) return;
    const Transform& t = transform();
    for (int g = 0; g < 4; ++g) {
        IKGoal& goal = ik_.goals[static_cast<size_t>(g)];
        // Each goal starts at its body part with zero weights, so a goal that no script sets in
        // this pass has no weight.
        goal.position = bodyPartPosition(static_cast<AvatarTarget>(goalTarget(g)));
        goal.rotation = t.rotation();
        goal.positionWeight = goal.rotationWeight = 0.0f;
    }
    ik_.lookAtWeight = 0.0f;
    ik_.lookAtPosition = bodyPartPosition(AvatarTarget::Body) + t.forward();
    ik_.frame = Time::frameCount();
    Ref<Animator> self(this);
    for (size_t i = 0; i < specs.size(); ++i) {
        if (!specs[i].ikPass) continue;
        const int index = static_cast<int>(i);
        sendToScripts(gameObject(), "onAnimatorIK", [index](ScriptBehaviour& s) { s.onAnimatorIK(index); });
        // A script may destroy the animator or change its controller, and specs refers into the
        // bound controller, so both are tested before the loop goes on.
        if (!self || controller.get() != bound_) return;
    }
}

// ---- the pass ------------------------------------------------------------------------------------

bool Animator::conditionsHold(const AnimatorTransitionSpec& t, std::vector<int>& triggers) const {
    // All conditions must hold; a transition without conditions passes at once.
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0.0f; break;
            case AnimatorConditionMode::IfNot: ok = v == 0.0f; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            // An exact comparison, which suits integer parameters; a damped float may not land on
            // the threshold.
            case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    // Triggers are collected only after all conditions have passed, so a transition that fails
    // uses none.
    for (const AnimatorCondition& c : t.conditions)
        if (bound_->parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            triggers.push_back(c.parameter);
    return true;
}

void Animator::startTransition(LayerState& l, int to, float duration, float offsetSeconds) {
    if (l.next >= 0) {  // an interrupted transition hands over to the state it was heading for
        l.current = l.next;
        l.currentTime = l.nextTime;
    }
    l.next = to;
    // This is clip time, not a normalised time, so callers convert fractions first.
    l.nextTime = offsetSeconds;
    // Makes the first advance include its starting point, so an event placed exactly at the offset
    // still fires.
    l.nextFresh = true;
    l.elapsed = 0.0f;
    l.duration = duration;
}

void Animator::fireEvents(const AnimatorStateSpec& state, float fromNorm, float toNorm, bool fresh) {
    if (state.events.empty()) return;
    Ref<Animator> self(this);
    const AnimatorController* c = bound_;
    // Events fire in list order, and one event's repeated crossings all fire before the next event
    // is looked at.
    for (const AnimationEventSpec& ev : state.events) {
        bool stop = false;
        forEachCrossing(state.loop, ev.time, fromNorm, toNorm, fresh, [&] {
            // The crossing loop cannot be left from inside the callback, so once stop is set its
            // remaining calls do nothing.
            if (stop) return;
            GameObject& go = gameObject();
            bool found = false;
            for (Ref<ScriptBehaviour> s : go.getComponents<ScriptBehaviour>()) {
                // An earlier event call may have destroyed a script in this list. One that has not
                // awoken is passed over and does not count as found.
                if (!s || !s->hasAwoken()) continue;
                const MethodInfo* m = s->classInfo().findMethod(ev.function);
                if (!m) continue;
                found = true;
                auto call = [&] { m->invoke(*s, ev.argument); };
                detail::guarded(*s, ev.function.c_str(), call);
                // The state belongs to the controller, so after a destroyed animator or a changed
                // controller nothing here may be touched.
                if (!self || controller.get() != c) {
                    stop = true;
                    return;
                }
            }
            if (!found)
                warnOnce("event " + ev.function, "the animation event '" + ev.function + "' of state '" + state.name +
                                                     "' names an operation that no script on the object has");
        });
        if (stop) return;
    }
}

void Animator::advanceLayer(int index, float dt, std::vector<int>& consumed, Vector3& displacement, float& turn) {
    const AnimatorLayerSpec& spec = bound_->layers()[static_cast<size_t>(index)];
    const float weight = index == 0 ? 1.0f : layers_[static_cast<size_t>(index)].weight;
    Ref<Animator> self(this);
    const AnimatorController* c = bound_;
    auto alive = [&] { return self && controller.get() == c; };

    {
        LayerState& l = layers_[static_cast<size_t>(index)];
        if (l.current < 0) return;
        // 1. advance, events, root motion
        const AnimatorStateSpec& cur = spec.states[static_cast<size_t>(l.current)];
        const float curStep = dt * cur.speed;
        const float a = normalized(cur, l.currentTime);
        l.currentTime += curStep;
        const float b = normalized(cur, l.currentTime);
        const bool curFresh = l.currentFresh;
        // Cleared before events run, so the closed start applies to one pass only.
        l.currentFresh = false;
        float blend = 0.0f;
        float na = 0, nb = 0, nextStep = 0;
        bool nextFresh = false;
        const AnimatorStateSpec* nxt = nullptr;
        if (l.next >= 0) {
            nxt = &spec.states[static_cast<size_t>(l.next)];
            nextStep = dt * nxt->speed;
            na = normalized(*nxt, l.nextTime);
            l.nextTime += nextStep;
            nb = normalized(*nxt, l.nextTime);
            nextFresh = l.nextFresh;
            l.nextFresh = false;
            l.elapsed += dt;
            // With a duration of 0.5 s and 0.1 s elapsed the blend is 0.2, so the source gives 80
            // percent of the root motion and the destination 20. Without a duration the
            // destination takes over fully.
            blend = l.duration > 0.0f ? mathf::clamp01(l.elapsed / l.duration) : 1.0f;
        }
        // A layer of weight 0 still advances its times and takes transitions; it only adds no root
        // motion and fires no events.
        if (weight > 0.0f) {
            displacement += cur.rootVelocity * (curStep * (1.0f - blend) * weight);
            turn += cur.rootTurnRate * curStep * (1.0f - blend) * weight;
            if (nxt) {
                displacement += nxt->rootVelocity * (nextStep * blend * weight);
                turn += nxt->rootTurnRate * nextStep * blend * weight;
            }
        }
        if (index == 0) {
            // Kept for target matching, which evaluate() applies after all layers have advanced.
            // During a transition this is still the source state.
            matchState_ = l.current;
            matchFrom_ = a;
            matchTo_ = b;
        }
        // Events may call back into the animator, so the layer is looked up again afterwards.
        const int curIndex = l.current, nextIndex = l.next;
        if (weight > 0.0f) {
            fireEvents(spec.states[static_cast<size_t>(curIndex)], a, b, curFresh);
            if (!alive()) return;
            if (nextIndex >= 0) {
                fireEvents(spec.states[static_cast<size_t>(nextIndex)], na, nb, nextFresh);
                if (!alive()) return;
            }
        }
        // Exit times look at the range the source state crossed in this pass.
        exitFrom_ = a;
        exitTo_ = b;
        exitFresh_ = curFresh;
        // If the transition completes below, its destination becomes the current state, so exit
        // times must be tested against the range that state crossed.
        if (nextIndex >= 0) {
            exitFrom_ = na;
            exitTo_ = nb;
            exitFresh_ = nextFresh;
        }
    }

    LayerState& l = layers_[static_cast<size_t>(index)];
    // 2. complete
    if (l.next >= 0 && l.elapsed >= l.duration) {
        l.current = l.next;
        l.currentTime = l.nextTime;
        l.next = -1;
    }
    // 3. start
    if (l.pendingState >= 0) {
        startTransition(l, l.pendingState, l.pendingDuration, l.pendingOffset);
        l.pendingState = -1;
        return;
    }
    // Transitions with conditions, by contrast, wait until a running one has finished.
    if (l.next >= 0 || l.current < 0) return;
    const AnimatorStateSpec& cur = spec.states[static_cast<size_t>(l.current)];
    auto fire = [&](const AnimatorTransitionSpec& t) {
        const AnimatorStateSpec& src = cur;
        const AnimatorStateSpec& dst = spec.states[static_cast<size_t>(t.to)];
        // A duration that is not fixed is a fraction of the source's pass: 0.25 of a 2 s clip at
        // speed 2 is 0.25 s. The offset is a fraction of the destination's clip length, since
        // nextTime counts clip time.
        const float duration = t.fixedDuration ? t.duration : t.duration * passSeconds(src);
        startTransition(l, t.to, duration, t.offset * dst.length);
    };
    std::vector<int>& triggers = scratchTriggers_;
    for (const AnimatorTransitionSpec& t : spec.anyStateTransitions) {
        if (t.to == l.current && !t.canTransitionToSelf) continue;
        // The list is reused for each candidate, so what an earlier one left must be dropped
        // before testing.
        triggers.clear();
        if (!conditionsHold(t, triggers)) continue;
        consumed.insert(consumed.end(), triggers.begin(), triggers.end());
        fire(t);
        return;
    }
    // The first transition in list order that passes wins, so the order in the controller is its
    // priority.
    for (const AnimatorTransitionSpec& t : spec.transitions[static_cast<size_t>(l.current)]) {
        if (t.hasExitTime) {
            bool reached = false;
            // In a looping state an exit time below 1 comes round in each loop: 0.75 is reached by
            // a pass from 1.7 to 1.8, as 1.75. The conditions must hold in that very pass. In the
            // other case the exit time stays reached, so conditions may come true later.
            if (cur.loop && t.exitTime < 1.0f) forEachCrossing(true, t.exitTime, exitFrom_, exitTo_, exitFresh_, [&] { reached = true; });
            else reached = exitTo_ >= t.exitTime;
            if (!reached) continue;
        }
        triggers.clear();
        if (!conditionsHold(t, triggers)) continue;
        consumed.insert(consumed.end(), triggers.begin(), triggers.end());
        fire(t);
        return;
    }
}

void Animator::applyRootMotion() {
    GameObject& go = gameObject();
    bool handled = false;
    Ref<Animator> self(this);
    // The scripts that may handle root motion, found again only when a component was added; local
    // while they run, so that a script that destroys this animator leaves nothing behind to touch.
    if (rootMotionFor_ != go.componentsAdded()) {
        rootMotionScripts_.clear();
        for (const auto& c : go.components())
            if (ScriptBehaviour* s = detail::rootMotionScript(*c)) rootMotionScripts_.emplace_back(s);
        rootMotionFor_ = go.componentsAdded();
    }
    std::vector<Ref<ScriptBehaviour>> scripts = std::move(rootMotionScripts_);
    for (Ref<ScriptBehaviour>& s : scripts) {
        // A script that has not awoken yet stays in the list and is asked again in the next pass.
        if (!s || s->isDestroyPending() || !s->hasAwoken()) continue;
        if (detail::callAnimatorMove(*s)) handled = true;
        else s = {};  // its class leaves root motion to the animator
        // The animator is gone here, so the local list is simply dropped and not moved back into a
        // member.
        if (!self) return;
    }
    std::erase_if(scripts, [](const Ref<ScriptBehaviour>& s) { return !s; });
    rootMotionScripts_ = std::move(scripts);
    // One script that handles the motion is enough to keep the animator from moving the object as
    // well.
    if (handled) return;
    if (deltaPosition_ == Vector3::zero() && deltaRotation_ == Quaternion::identity()) return;
    moveObject(go, deltaPosition_, deltaRotation_);
}

void Animator::evaluate(float deltaTime) {
    // Reset before the early returns, so a pass that does not advance reports no root motion left
    // over from the one before.
    deltaPosition_ = {};
    deltaRotation_ = Quaternion::identity();
    if (!ready()) return;
    // A speed that is zero, negative or not finite pauses the animator.
    const float playback = std::isfinite(speed) && speed > 0.0f ? speed : 0.0f;
    const float dt = std::isfinite(deltaTime) ? deltaTime * playback : 0.0f;
    // A pause skips the whole pass, including the root-motion scripts and the inverse-kinematics
    // calls.
    if (!(dt > 0.0f)) return;

    Ref<Animator> self(this);
    const AnimatorController* c = bound_;
    std::vector<int>& consumed = scratchConsumed_;
    consumed.clear();
    Vector3 displacement;
    float turn = 0.0f;
    matchState_ = -1;
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
        advanceLayer(i, dt, consumed, displacement, turn);
        if (!self || controller.get() != c) return;
    }
    // Cleared only after all layers have run, so one trigger can start a transition in several
    // layers in the same pass.
    for (int p : consumed) values_[static_cast<size_t>(p)] = 0.0f;

    const Transform& t = transform();
    deltaRotation_ = Quaternion::angleAxis(turn, Vector3::up());
    // Root velocities are relative to the object, so the sum is turned by the rotation it had
    // before this pass's own turn.
    deltaPosition_ = t.rotation() * displacement;
    if (match_.active) {
        if (matchState_ != match_.state) match_.active = false;
        else applyMatch(matchFrom_, matchTo_);
    }
    applyRootMotion();
    // Root-motion scripts may have destroyed the animator or changed its controller, and the IK
    // pass reads the bound one.
    if (!self || controller.get() != c) return;
    runIKPass();
}

}  // namespace engine
