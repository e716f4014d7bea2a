// Animator controller assets.
//
//   {
//     "type": "AnimatorController",
//     "name": "Zombie",                               optional; the file name by default
//     "parameters": [
//       {"name": "Movement", "type": "float", "default": 0},
//       {"name": "attack",   "type": "int",   "default": 0},
//       {"name": "isCrouching", "type": "bool", "default": false},
//       {"name": "Die",      "type": "trigger"}
//     ],
//     "bodyParts": {                                  offsets from the root in the character's frame;
//       "body": [0, 1, 0], "leftFoot": [-0.1, 0, 0],  missing parts sit on the root
//       "rightFoot": [0.1, 0, 0], "leftHand": [-0.4, 1.2, 0], "rightHand": [0.4, 1.2, 0]
//     },
//     "layers": [                                     layer i has index i
//       {
//         "name": "Base Layer",
//         "index": 0,                                 optional; must equal the position
//         "weight": 1,                                default weight, 0..1 (the first layer plays at 1)
//         "ikPass": false,                            call the scripts' inverse-kinematics pass
//         "defaultState": "Idle",                     optional; the first state by default
//         "states": [
//           {"name": "Walk", "length": 1.2,           clip length in seconds at speed 1, >= 0
//            "loop": true, "speed": 1,                speed >= 0
//            "rootMotion": {"velocity": [0, 0, 1.5],  units per second in the character's frame
//                           "turnRate": 0},           degrees per second about up (positive: right)
//            "events": [{"time": 0.4, "function": "enableHitBox"},
//                       {"time": 0.6, "function": "Shout", "argument": 2}]}
//         ],                                          argument: a number, text or bool (optional)
//         "transitions": [
//           {"from": "Idle",                          a state of this layer, or "any"
//            "to": "Walk",
//            "conditions": [{"parameter": "Movement", "mode": "greater", "threshold": 0.5}],
//            "duration": 0.25,                        seconds, or with "fixedDuration": false a
//            "fixedDuration": true,                   fraction of the source state's length
//            "exitTime": 0.9,                         optional: only from this normalised time on
//            "offset": 0,                             normalised start time in the destination
//            "canTransitionToSelf": false}            for "any" transitions
//         ]
//       }
//     ]
//   }
//
// Condition modes: "if" (bool true or trigger set), "ifNot" (bool false), "greater" and "less" (float
// or int against the threshold), "equals" and "notEqual" (int). A transition needs conditions, an exit
// time or both; triggers are consumed by the transition that fires on them.
//
// Bad data is reported as a warning and left out, so the rest of the controller still works: a
// transition naming an unknown parameter or state, or a condition mode that does not fit its
// parameter, never fires; a negative or non-finite length reads as 0.

#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/json_value.h"
#include "engine/scene/load_context.h"

namespace engine {

using nlohmann::json;

// Gives the position of the state in states, or -1 when the layer has no state of that name. The
// index is filled by ControllerBuilder::state(), so while a layer is being built this finds only
// the states read so far; that is why transitions and the default state are resolved after the
// whole state list.
int AnimatorLayerSpec::findState(std::string_view stateName) const {
    auto it = stateIndex.find(stateName);
    return it == stateIndex.end() ? -1 : it->second;
}

// Index 0 is the root itself, so it gives the empty offset, and so does a value outside the enum's
// range, which would otherwise index past bodyParts_.
Vector3 AnimatorController::bodyPartOffset(AvatarTarget part) const {
    const int i = static_cast<int>(part);
    if (i <= 0 || i >= kAvatarTargetCount) return {};
    return bodyParts_[static_cast<size_t>(i)];
}

// The result is a position in parameters_, or -1 for an unknown name. Conditions store this
// position in place of the name, so the order of parameters_ must not change once layers have been
// built.
int AnimatorController::findParameter(std::string_view parameterName) const {
    auto it = parameterIndex_.find(parameterName);
    return it == parameterIndex_.end() ? -1 : it->second;
}

// A plain scan in list order. Layer names are not checked for duplicates when a controller is
// built, so when two layers share a name the first one is found.
int AnimatorController::findLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == layerName) return static_cast<int>(i);
    return -1;
}

// Fills one controller from parsed JSON. build() is the entry point: it reads parameters, body
// parts and then layers, and each reader checks an entry completely in a local object before
// appending it, so a rejected entry leaves no half-filled record. The builder only borrows the
// controller, which must outlive it.
struct ControllerBuilder {
    AnimatorController& c;
    // Prefix of each warning, so that the log tells which asset the bad data is in.
    std::string source;

    void warn(const std::string& message) const { Log::warning(source + ": " + message); }

    // A missing key and a value of another type both give the fallback without a warning, so "1.5"
    // in quotes counts as absent. The contains test has to come before j[key], because indexing a
    // const json object with a missing key is undefined. The result is not checked for being
    // finite; that is left to the callers.
    static float number(const json& j, const char* key, float fallback) {
        if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return fallback;
        return j[key].get<float>();
    }
    // Only JSON true and false count; 0 or 1 gives the fallback.
    static bool flag(const json& j, const char* key, bool fallback) {
        if (!j.is_object() || !j.contains(key) || !j[key].is_boolean()) return fallback;
        return j[key].get<bool>();
    }
    // A missing key, a value that is not text and an empty text all come back as "", so callers
    // need only test empty() to reject them.
    static std::string text(const json& j, const char* key) {
        if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return {};
        return j[key].get<std::string>();
    }
    // The size and all three element types are checked before out is written, so an array of the
    // wrong shape leaves it unchanged.
    static bool vector3(const json& j, Vector3& out) {
        if (!j.is_array() || j.size() != 3) return false;
        for (size_t i = 0; i < 3; ++i)
            if (!j[i].is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        return out.isFinite();
    }

    // A finite value of at least 0; otherwise a warning and `fallback`.
    float nonNegative(const json& j, const char* key, float fallback, const std::string& where) const {
        // An absent key yields the fallback itself, which passes the test below, so leaving a key
        // out is silent. A "speed" of -2 does not pass: it is reported and the state plays at 1.
        const float v = number(j, key, fallback);
        if (std::isfinite(v) && v >= 0.0f) return v;
        warn(where + ": \"" + key + "\" must be a number of at least 0; " + std::to_string(fallback) + " is used");
        return fallback;
    }

    // A parameter's index is its position among the accepted ones: with three entries of which the
    // second is left out, the third gets index 1.
    void parameters(const json& list) {
        if (!list.is_array()) return;
        for (const json& p : list) {
            AnimatorParameter param;
            param.name = text(p, "name");
            const std::string type = text(p, "type");
            if (param.name.empty()) {
                warn("a parameter without a name is left out");
                continue;
            }
            // Only accepted parameters are in the index, so an entry dropped for its unknown type
            // does not block a later, valid one of the same name.
            if (c.parameterIndex_.count(param.name)) {
                warn("the parameter '" + param.name + "' is declared twice; the first one is kept");
                continue;
            }
            if (type == "float") param.type = AnimatorParameterType::Float;
            else if (type == "int") param.type = AnimatorParameterType::Int;
            else if (type == "bool") param.type = AnimatorParameterType::Bool;
            else if (type == "trigger") param.type = AnimatorParameterType::Trigger;
            else {
                warn("the parameter '" + param.name + "' has the unknown type '" + type +
                     "' (float, int, bool or trigger); it is left out");
                continue;
            }
            // p is known to be an object here, since a name was read from it.
            if (p.contains("default")) {
                const json& d = p["default"];
                // Defaults of all four types are held as a float; true becomes 1 and false 0,
                // whatever the declared type.
                if (d.is_boolean()) param.defaultFloat = d.get<bool>() ? 1.0f : 0.0f;
                else if (d.is_number() && std::isfinite(d.get<float>())) param.defaultFloat = d.get<float>();
                else warn("the default of parameter '" + param.name + "' is not a number or bool; 0 is used");
            }
            // Rounds toward zero: 2.7 becomes 2 and -2.7 becomes -2.
            if (param.type == AnimatorParameterType::Int) param.defaultFloat = std::trunc(param.defaultFloat);
            // Bools and triggers are stored as exactly 0 or 1, so a default of 0.3 becomes 1.
            if (param.type == AnimatorParameterType::Bool || param.type == AnimatorParameterType::Trigger)
                param.defaultFloat = param.defaultFloat != 0.0f ? 1.0f : 0.0f;
            // The index is taken before the push, while size() is still the position the parameter
            // will get, and the name is used before param is moved from.
            c.parameterIndex_[param.name] = static_cast<int>(c.parameters_.size());
            c.parameters_.push_back(std::move(param));
        }
    }

    void bodyParts(const json& parts) {
        if (!parts.is_object()) return;
        // The order must match AvatarTarget, because the position of a name here is used directly
        // as the index into bodyParts_.
        static constexpr const char* kNames[kAvatarTargetCount] = {"root", "body", "leftFoot", "rightFoot", "leftHand",
                                                                   "rightHand"};
        for (auto it = parts.begin(); it != parts.end(); ++it) {
            int index = -1;
            // Starts at 1, so "root" is reported as unknown: the root has no offset of its own to
            // set.
            for (int i = 1; i < kAvatarTargetCount; ++i)
                if (it.key() == kNames[i]) index = i;
            // Parsed into a local, so a malformed value is only reported and the stored offset
            // stays as it was.
            Vector3 v;
            if (index < 0) warn("unknown body part '" + it.key() + "' (body, leftFoot, rightFoot, leftHand, rightHand)");
            else if (!vector3(it.value(), v)) warn("body part '" + it.key() + "' must be [x, y, z]");
            else c.bodyParts_[static_cast<size_t>(index)] = v;
        }
    }

    // The order of the tests matters: is_number() is also true for integers, so the integer test
    // must come first. A 2 is passed as an int, 2.0 as a float. Null, arrays and objects give the
    // empty argument.
    static MethodArg argument(const json& a) {
        if (a.is_boolean()) return a.get<bool>();
        if (a.is_number_integer()) return a.get<int>();
        if (a.is_number()) return a.get<float>();
        if (a.is_string()) return a.get<std::string>();
        return std::monostate{};
    }

    // Appends one state to the layer. A state that is left out takes no index, and transitions
    // naming it are later dropped as having an unknown state.
    void state(AnimatorLayerSpec& layer, const json& s) {
        AnimatorStateSpec st;
        st.name = text(s, "name");
        if (st.name.empty()) {
            warn("layer '" + layer.name + "': a state without a name is left out");
            return;
        }
        if (layer.stateIndex.count(st.name)) {
            warn("layer '" + layer.name + "': the state '" + st.name + "' is declared twice; the first one is kept");
            return;
        }
        const std::string where = "state '" + st.name + "'";
        st.length = nonNegative(s, "length", 0.0f, where);
        st.loop = flag(s, "loop", false);
        st.speed = nonNegative(s, "speed", 1.0f, where);
        // A "rootMotion" that is not an object reads as no motion: contains() is false for it and
        // number() returns the fallback 0.
        if (s.contains("rootMotion")) {
            const json& rm = s["rootMotion"];
            if (rm.contains("velocity") && !vector3(rm["velocity"], st.rootVelocity))
                warn(where + ": root-motion velocity must be [x, y, z]");
            const float turn = number(rm, "turnRate", 0.0f);
            if (std::isfinite(turn)) st.rootTurnRate = turn;
            else warn(where + ": root-motion turn rate must be a number");
        }
        if (s.contains("events") && s["events"].is_array()) {
            for (const json& e : s["events"]) {
                AnimationEventSpec ev;
                ev.function = text(e, "function");
                // The fallback of -1 makes an event without a time fail the test below instead of
                // firing at 0.
                ev.time = number(e, "time", -1.0f);
                if (ev.function.empty() || !std::isfinite(ev.time) || ev.time < 0.0f) {
                    warn(where + ": an event needs a \"function\" and a \"time\" of at least 0; it is left out");
                    continue;
                }
                if (e.contains("argument")) ev.argument = argument(e["argument"]);
                st.events.push_back(std::move(ev));
            }
            // Events end up in rising time order however the file lists them. The sort is stable,
            // so events with equal times keep their file order: times 0.6, 0.4 (A), 0.4 (B) become
            // A, B, 0.6.
            std::stable_sort(st.events.begin(), st.events.end(),
                             [](const AnimationEventSpec& a, const AnimationEventSpec& b) { return a.time < b.time; });
        }
        // Index first, then the move: size() must still be the new state's position, and st.name
        // must still hold its text.
        layer.stateIndex[st.name] = static_cast<int>(layer.states.size());
        layer.states.push_back(std::move(st));
    }

    // Turns one condition into a parameter index, a mode and a threshold. On false, out may
    // already hold a mode, so the caller must discard it.
    bool condition(const json& j, AnimatorCondition& out, const std::string& where) const {
        const std::string name = text(j, "parameter");
        const int p = c.findParameter(name);
        // A condition without a "parameter" key ends here too: its name reads as empty, and
        // nameless parameters are never registered.
        if (p < 0) {
            warn(where + ": the condition names the unknown parameter '" + name + "'; the transition never fires");
            return false;
        }
        const AnimatorParameterType type = c.parameters_[static_cast<size_t>(p)].type;
        const std::string mode = text(j, "mode");
        if (mode == "if") out.mode = AnimatorConditionMode::If;
        else if (mode == "ifNot") out.mode = AnimatorConditionMode::IfNot;
        else if (mode == "greater") out.mode = AnimatorConditionMode::Greater;
        else if (mode == "less") out.mode = AnimatorConditionMode::Less;
        else if (mode == "equals") out.mode = AnimatorConditionMode::Equals;
        else if (mode == "notEqual") out.mode = AnimatorConditionMode::NotEqual;
        else {
            warn(where + ": unknown condition mode '" + mode + "'; the transition never fires");
            return false;
        }
        // The mode is checked against the declared type here, once, at load time. "ifNot" on a
        // trigger and "equals" on a float are refused, while "greater" takes both float and int.
        bool fits = false;
        switch (out.mode) {
            case AnimatorConditionMode::If:
                fits = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
                break;
            case AnimatorConditionMode::IfNot: fits = type == AnimatorParameterType::Bool; break;
            case AnimatorConditionMode::Greater:
            case AnimatorConditionMode::Less:
                fits = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
                break;
            case AnimatorConditionMode::Equals:
            case AnimatorConditionMode::NotEqual: fits = type == AnimatorParameterType::Int; break;
        }
        if (!fits) {
            warn(where + ": the mode '" + mode + "' does not fit the parameter '" + name +
                 "'; the transition never fires");
            return false;
        }
        out.parameter = p;
        // A missing or non-finite threshold becomes 0, so "greater" without one tests for a value
        // above 0.
        out.threshold = number(j, "threshold", 0.0f);
        if (!std::isfinite(out.threshold)) out.threshold = 0.0f;
        return true;
    }

    // Needs the layer's states complete and layer.transitions sized to match them. Nothing is
    // added to the layer until the last step, so each early return leaves it untouched.
    void transition(AnimatorLayerSpec& layer, const json& t) {
        AnimatorTransitionSpec tr;
        const std::string from = text(t, "from"), to = text(t, "to");
        const std::string where = "layer '" + layer.name + "', transition '" + from + "' -> '" + to + "'";
        // Tested before the state lookup, so a state that is itself named "any" cannot be given as
        // a source; the word then means every state.
        if (from == "any" || from == "Any") {
            tr.from = -1;
        } else {
            tr.from = layer.findState(from);
            if (tr.from < 0) {
                warn(where + ": unknown source state; the transition is left out");
                return;
            }
        }
        tr.to = layer.findState(to);
        if (tr.to < 0) {
            warn(where + ": unknown destination state; the transition is left out");
            return;
        }
        if (t.contains("conditions") && t["conditions"].is_array()) {
            for (const json& cj : t["conditions"]) {
                AnimatorCondition cond;
                // One bad condition drops the whole transition. Skipping only that condition would
                // leave a transition with fewer tests, which could fire when it was not meant to.
                if (!condition(cj, cond, where)) return;
                tr.conditions.push_back(cond);
            }
        }
        tr.duration = nonNegative(t, "duration", 0.0f, where);
        tr.fixedDuration = flag(t, "fixedDuration", true);
        // An explicit null counts as no exit time, the same as leaving the key out.
        if (t.contains("exitTime") && !t["exitTime"].is_null()) {
            tr.hasExitTime = true;
            tr.exitTime = nonNegative(t, "exitTime", 0.0f, where);
        }
        tr.offset = nonNegative(t, "offset", 0.0f, where);
        tr.canTransitionToSelf = flag(t, "canTransitionToSelf", false);
        // Without this a transition with nothing to wait for would be kept. It also catches an
        // empty "conditions" list and one that is not an array, as both leave tr.conditions empty.
        if (tr.conditions.empty() && !tr.hasExitTime) {
            warn(where + ": a transition needs conditions or an exit time; it is left out");
            return;
        }
        // Any-state transitions have no source index, as their from is -1, so they need a list of
        // their own; the others are grouped by source state. Both keep the order of the file.
        if (tr.from < 0) layer.anyStateTransitions.push_back(std::move(tr));
        else layer.transitions[static_cast<size_t>(tr.from)].push_back(std::move(tr));
    }

    // Each entry becomes a layer, even one that is not an object: it then gets a generated name
    // and no states. Skipping entries would shift the indices of the layers after them.
    void layers(const json& list) {
        if (!list.is_array()) return;
        for (const json& l : list) {
            AnimatorLayerSpec layer;
            layer.name = text(l, "name");
            const int position = static_cast<int>(c.layers_.size());
            if (layer.name.empty()) layer.name = "Layer " + std::to_string(position);
            // The integer test comes first, so get<int>() is not called on text or a fraction. A
            // wrong index is only reported; the layer stays where it is in the list.
            if (l.contains("index") && (!l["index"].is_number_integer() || l["index"].get<int>() != position))
                warn("layer '" + layer.name + "': its index must be its position in the list, " +
                     std::to_string(position) + "; the position is used");
            const std::string where = "layer '" + layer.name + "'";
            // Above 1 the weight is cut to 1 without a warning, so 1.5 becomes 1. A layer that
            // gives no weight starts at 1 when it is the first and at 0 otherwise.
            layer.defaultWeight = std::min(1.0f, nonNegative(l, "weight", position == 0 ? 1.0f : 0.0f, where));
            layer.ikPass = flag(l, "ikPass", false);
            if (l.contains("states") && l["states"].is_array())
                for (const json& s : l["states"]) state(layer, s);
            // One list per state, made after all states are read and before the first transition,
            // because transition() indexes it by the source state without a bounds check.
            layer.transitions.resize(layer.states.size());
            // A layer without states keeps the default state it was constructed with, as there is
            // no index to point at.
            if (!layer.states.empty()) {
                layer.defaultState = 0;
                const std::string def = text(l, "defaultState");
                if (!def.empty()) {
                    const int d = layer.findState(def);
                    if (d < 0) warn(where + ": unknown default state '" + def + "'; the first state is used");
                    else layer.defaultState = d;
                }
            }
            if (l.contains("transitions") && l["transitions"].is_array())
                for (const json& t : l["transitions"]) transition(layer, t);
            c.layers_.push_back(std::move(layer));
        }
    }

    // Parameters must come before layers, because conditions look them up by name and store their
    // index; in the other order each condition would name an unknown parameter. j must be an
    // object, since value() throws on other types. Run it once per controller: a second run would
    // append its layers again.
    void build(const json& j) {
        parameters(j.value("parameters", json::array()));
        if (j.contains("bodyParts")) bodyParts(j["bodyParts"]);
        layers(j.value("layers", json::array()));
        if (c.layers_.empty()) warn("the controller has no layers; its animators play nothing");
    }
};

// Returns null only when the text is not valid JSON or its top level is not an object. Bad entries
// further in are reported as warnings and the controller is still returned, possibly without
// layers.
AnimatorController* AnimatorController::fromJsonText(std::string_view text, std::string_view source) {
    // The last argument turns exceptions off, so a syntax error gives a discarded value to test
    // for.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::error(std::string(source) + ": an animator controller must be a JSON object");
        return nullptr;
    }
    // Created only after the checks, so rejected text leaves no empty controller in the store.
    auto& controller = AssetStore::create<AnimatorController>();
    const std::string name = ControllerBuilder::text(j, "name");
    controller.setName(name.empty() ? std::string(source) : name);
    ControllerBuilder{controller, std::string(source)}.build(j);
    return &controller;
}

namespace {
// The lambda runs during static initialisation, which registers the loader without an explicit
// call; the constant exists only to trigger it. The registration must therefore work before main()
// starts.
const bool kRegistered = [] {
    AssetDatabase::registerJsonLoader("AnimatorController", [](const JsonValue& value, LoadContext& context) -> Object* {
        const json& j = value.json();
        auto& controller = AssetStore::create<AnimatorController>();
        const std::string name = ControllerBuilder::text(j, "name");
        // Falls back to the file name without folder and extension, so "characters/zombie.json" is
        // named "zombie"; fromJsonText() falls back to its whole source text instead.
        controller.setName(name.empty() ? std::filesystem::path(context.source()).stem().string() : name);
        ControllerBuilder{controller, context.source()}.build(j);
        return &controller;
    });
    return true;
}();
}  // namespace

}  // namespace engine
