/*
 * Stores keyframes in time order and turns a time into a value. Replacing the whole key list, by
 * construction, setKeys() or data loading, ends in sortKeys(), while addKey() and moveKey() insert
 * at the place found by binary search. evaluate() settles empty and one-key curves, folds an
 * outside time by the wrap mode and hands it to evaluateInside(), which picks the segment and
 * blends its two keys. Both binary searches depend on the time order, so code that touches the
 * keys directly must restore it.
 */
#include "engine/animation/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/json_value.h"
#include "engine/scene/load_context.h"

namespace engine {

namespace {
bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { sortKeys(); }

void AnimationCurve::sortKeys() {
    // Stable, so that of equal times the last given survives the de-duplication below.
    std::stable_sort(keys_.begin(), keys_.end(), earlier);
    std::vector<Keyframe> unique;
    unique.reserve(keys_.size());
    for (const Keyframe& k : keys_) {
        // Sorting has put equal times side by side, so comparing with the last kept key is enough:
        // (0, 1), (0, 5), (1, 2) becomes (0, 5), (1, 2).
        if (!unique.empty() && unique.back().time == k.time)
            unique.back() = k;
        else
            unique.push_back(k);
    }
    keys_.swap(unique);
}

AnimationCurve AnimationCurve::linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float dt = timeEnd - timeStart;
    // From (0, 0) to (2, 6) the slope is 3. With equal times the two keys collapse into one in
    // sortKeys(), which leaves a constant curve at valueEnd.
    const float slope = dt != 0.0f ? (valueEnd - valueStart) / dt : 0.0f;
    // The outer tangents can be 0 because a segment reads only the out tangent of its left key and
    // the in tangent of its right key.
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

Keyframe AnimationCurve::key(int index) const {
    if (index < 0 || index >= length()) {
        Log::error("AnimationCurve: no key " + std::to_string(index) + " (the curve has " + std::to_string(length()) +
                   ")");
        return {};
    }
    return keys_[static_cast<size_t>(index)];
}

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    sortKeys();
}

int AnimationCurve::addKey(Keyframe key) {
    // This finds the first key not earlier than the new one, so a key with the same time can only
    // be at this position.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key, earlier);
    if (it != keys_.end() && it->time == key.time) return -1;
    // The index is taken before the insertion, which may reallocate the vector and invalidate the
    // iterator.
    const auto index = it - keys_.begin();
    keys_.insert(it, key);
    return static_cast<int>(index);
}

int AnimationCurve::moveKey(int index, Keyframe key) {
    if (index < 0 || index >= length()) {
        Log::error("AnimationCurve: cannot move key " + std::to_string(index) + " (the curve has " +
                   std::to_string(length()) + ")");
        return -1;
    }
    // Checked before anything is erased, so a refused move leaves the curve whole. The key itself
    // is skipped, so it may keep its time and change only its value or tangents.
    for (int i = 0; i < length(); ++i)
        if (i != index && keys_[static_cast<size_t>(i)].time == key.time) return -1;
    keys_.erase(keys_.begin() + index);
    // With the clash ruled out, addKey() finds a free time. With keys at 0, 1 and 2, moving key 0
    // to 1.5 leaves 1 and 2, and the new index is 1.
    return addKey(key);
}

void AnimationCurve::removeKey(int index) {
    if (index < 0 || index >= length()) {
        Log::error("AnimationCurve: cannot remove key " + std::to_string(index) + " (the curve has " +
                   std::to_string(length()) + ")");
        return;
    }
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) {
        if (!warnedEmpty_) {
            Log::warning("AnimationCurve: evaluated without keys; the value is 0");
            warnedEmpty_ = true;
        }
        return 0.0f;
    }
    if (keys_.size() == 1) return keys_.front().value;
    // Two or more keys with distinct sorted times make the span greater than 0, which the wrapping
    // below needs.
    const float start = keys_.front().time, end = keys_.back().time, span = end - start;
    // With keys from 1 to 3, time 3.5 wraps to 1.5 under Loop and to 2.5 under PingPong. Clamp
    // passes the time through unchanged, and evaluateInside() then holds the end value.
    auto wrap = [&](CurveWrapMode mode, float t) {
        switch (mode) {
            case CurveWrapMode::Loop:
                return start + mathf::repeat(t - start, span);
            case CurveWrapMode::PingPong:
                return start + mathf::pingPong(t - start, span);
            case CurveWrapMode::Clamp:
                break;
        }
        return t;
    };
    // The comparisons are strict, so a time exactly on the last key gives that key's value even
    // under Loop.
    if (time < start)
        time = wrap(preWrapMode, time);
    else if (time > end)
        time = wrap(postWrapMode, time);
    return evaluateInside(time);
}

float AnimationCurve::evaluateInside(float time) const {
    // Anything outside the keyed range (or not a number) reads as the nearer end.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (!(time < keys_.back().time)) return keys_.back().value;
    // The two checks above keep the time strictly between the end keys, so the key found has a
    // neighbour before it and dt is greater than 0.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    // Tangents are slopes per second, while s runs from 0 to 1 over the segment, so they are
    // scaled by its length.
    const float m0 = a.outTangent * dt, m1 = b.inTangent * dt;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;
    const float s = (time - a.time) / dt, s2 = s * s, s3 = s2 * s;
    // Between flat keys (0, 0) and (2, 4), time 0.5 gives s = 0.25 and a weight of 0.15625 on the
    // later value, so the result is 0.625.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * m1;
}

// ---- reflection ---------------------------------------------------------------------------------

const TypeDesc& TypeOf<AnimationCurve>::get() {
    static const TypeDesc d{.kind = TypeKind::Record,
                            .name = "AnimationCurve",
                            .copy = &detail::copyValue<AnimationCurve>,
                            .visitRecord = &TypeOf<AnimationCurve>::visit,
                            .customLoad = [](void* p, const JsonValue& jv, LoadContext& ctx) {
                                auto& curve = *static_cast<AnimationCurve*>(p);
                                const nlohmann::json& j = jv.json();
                                // A null leaves the curve as it was, without a warning.
                                if (j.is_null()) return;
                                if (!j.is_object()) {
                                    ctx.warn("an animation curve is an object with \"keys\"");
                                    return;
                                }
                                for (auto it = j.begin(); it != j.end(); ++it) {
                                    if (it.key() == "keys")
                                        ctx.loadValue(typeOf<std::vector<Keyframe>>(), &curve.keys_, JsonValue(*it));
                                    else if (it.key() == "preWrapMode")
                                        ctx.loadValue(typeOf<CurveWrapMode>(), &curve.preWrapMode, JsonValue(*it));
                                    else if (it.key() == "postWrapMode")
                                        ctx.loadValue(typeOf<CurveWrapMode>(), &curve.postWrapMode, JsonValue(*it));
                                    else
                                        ctx.warn("an animation curve has no field '" + it.key() + "'");
                                }
                                // Sorted once after the loop, because the fields may come in any
                                // order and the loaded keys are written straight into the vector.
                                curve.sortKeys();
                            }};
    return d;
}

void TypeOf<AnimationCurve>::visit(void* p, FieldVisitor& v) {
    auto& curve = *static_cast<AnimationCurve*>(p);
    // Writers through this view must keep the keys in time order; data loading sorts them.
    v.field("keys", typeOf<std::vector<Keyframe>>(), &curve.keys_);
    v.field("preWrapMode", typeOf<CurveWrapMode>(), &curve.preWrapMode);
    v.field("postWrapMode", typeOf<CurveWrapMode>(), &curve.postWrapMode);
}

}  // namespace engine
