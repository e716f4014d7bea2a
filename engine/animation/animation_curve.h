#pragma once
// Curves of keyframes: a value over time, evaluated with cubic Hermite segments between keys.
//
// Keys are kept sorted by time and no two share a time. Before the first key and after the last, the
// wrap modes decide: Clamp holds the end value, Loop repeats the keyed range, PingPong runs it back
// and forth. A curve held as a reflected field loads from data as
//   { "keys": [ {"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}, ... ],
//     "preWrapMode": "Clamp", "postWrapMode": "Loop" }

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per second) arriving at and leaving the key. An infinite tangent makes the segment
    // on that side a step: it holds the earlier key's value until the later key.
    float inTangent = 0;
    float outTangent = 0;

    constexpr Keyframe() = default;
    // A key with flat (zero) tangents.
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
    bool operator==(const Keyframe&) const = default;
};
ENGINE_RECORD_FIELDS(Keyframe, time, value, inTangent, outTangent)

enum class CurveWrapMode { Clamp, Loop, PingPong };

}  // namespace engine
ENGINE_ENUM_NAMES(engine::CurveWrapMode, Clamp, Loop, PingPong)
namespace engine {

class AnimationCurve {
public:
    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

    AnimationCurve() = default;
    // Keys in any order; of keys with the same time the last one given wins.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    // The straight line from (timeStart, valueStart) to (timeEnd, valueEnd): two keys whose tangents
    // are the line's slope (0 when the times are equal).
    static AnimationCurve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // A flat line at `value` between two times.
    static AnimationCurve constant(float timeStart, float timeEnd, float value);

    // The value at `time`. A curve with one key is constant. An empty curve gives 0 and logs a warning
    // the first time it is evaluated.
    float evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // The key at `index`; a default key (and an error in the log) outside [0, length).
    Keyframe key(int index) const;
    void setKeys(std::vector<Keyframe> keys);

    // Inserts a key in time order and returns its index; -1 when a key already has that time (the
    // curve is unchanged).
    int addKey(Keyframe key);
    int addKey(float time, float value) { return addKey(Keyframe(time, value)); }
    // Replaces key `index` and returns its new index after sorting. A key moved onto the time of
    // another key is refused (-1 returned, curve unchanged), as is an index outside [0, length).
    int moveKey(int index, Keyframe key);
    // Removes key `index`; an index outside [0, length) logs an error and changes nothing.
    void removeKey(int index);

    bool operator==(const AnimationCurve& o) const {
        return keys_ == o.keys_ && preWrapMode == o.preWrapMode && postWrapMode == o.postWrapMode;
    }

private:
    friend struct TypeOf<AnimationCurve>;
    void sortKeys();
    float evaluateInside(float time) const;
    std::vector<Keyframe> keys_;
    mutable bool warnedEmpty_ = false;
};

// A curve field loads from data (keys sorted on load) and visits as a record of keys and wrap modes.
template <>
struct TypeOf<AnimationCurve> {
    static const TypeDesc& get();

private:
    static void visit(void* curve, FieldVisitor& v);
};

}  // namespace engine
