// Animation curves: Hermite segments, wrap modes, key editing and loading from data.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_curve.h"
#include "engine/core/log.h"
#include "engine/scene/json_value.h"
#include "engine/scene/load_context.h"

using namespace engine;

namespace {

// Checks the curve's values against ones worked out by hand, first between the keys and then
// outside them, where the wrap modes map the time back into the key range. Further tests cover
// curves with too few keys, editing that keeps the keys sorted by time, and loading and copying
// through the type description. Refused edits and unusual input are checked by return value and by
// the number of log messages.
TEST(AnimationCurveTest, EvaluatesHermiteSegmentsBetweenKeys) {
    const AnimationCurve line = AnimationCurve::linear(0, 0, 1, 1);
    EXPECT_NEAR(line.evaluate(0.25f), 0.25f, 1e-6f);
    EXPECT_NEAR(line.evaluate(0.8f), 0.8f, 1e-6f);

    // Flat tangents ease in and out: 3s^2 - 2s^3.
    const AnimationCurve flat{Keyframe(0, 0), Keyframe(2, 4)};
    // Time 0.5 of a span of 2 gives s = 0.25, so 3s^2 - 2s^3 = 0.1875 - 0.03125 = 0.15625, scaled
    // by the value range of 4.
    EXPECT_NEAR(flat.evaluate(0.5f), 4 * 0.15625f, 1e-5f);
    EXPECT_NEAR(flat.evaluate(1.0f), 2.0f, 1e-5f);

    // Three keys: each segment uses its own pair.
    const AnimationCurve three{Keyframe(0, 0, 0, 1), Keyframe(1, 1, 1, -1), Keyframe(2, 0, -1, 0)};
    EXPECT_NEAR(three.evaluate(1.0f), 1.0f, 1e-6f);
    // Halfway through the second segment, the values 1 and 0 average to 0.5. The tangents weigh in
    // with +0.125 and -0.125, and since both are -1 they cancel out.
    EXPECT_NEAR(three.evaluate(1.5f), 0.5f + 0.125f * -1 - 0.125f * -1, 1e-5f);

    // An infinite tangent makes a step.
    const AnimationCurve step{Keyframe(0, 2, 0, mathf::Infinity), Keyframe(1, 5)};
    // The first key's value holds right up to the second key's time, where the value jumps.
    EXPECT_FLOAT_EQ(step.evaluate(0.99f), 2.0f);
    EXPECT_FLOAT_EQ(step.evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, WrapModesDecideBeyondTheKeys) {
    struct Case {
        CurveWrapMode mode;
        float time;
        float expected;
    };
    // The line from (0, 0) to (2, 1): value = time / 2 inside.
    const Case cases[] = {
        {CurveWrapMode::Clamp, -1.0f, 0.0f},     {CurveWrapMode::Clamp, 3.0f, 1.0f},
        {CurveWrapMode::Loop, 3.0f, 0.5f},       {CurveWrapMode::Loop, -0.5f, 0.75f},
        {CurveWrapMode::Loop, 4.5f, 0.25f},      {CurveWrapMode::PingPong, 3.0f, 0.5f},
        {CurveWrapMode::PingPong, 2.5f, 0.75f},  {CurveWrapMode::PingPong, -0.5f, 0.25f},
        {CurveWrapMode::PingPong, 4.5f, 0.25f},
    };
    // Loop takes the time modulo the span of 2: 3 becomes 1 and gives 0.5, and -0.5 becomes 1.5
    // and gives 0.75. PingPong runs back on each second pass: 2.5 becomes 1.5 and gives 0.75, and
    // -0.5 mirrors to 0.5 and gives 0.25. Clamp holds the end values.
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::linear(0, 0, 2, 1);
        curve.preWrapMode = curve.postWrapMode = c.mode;
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " at " << c.time);
        EXPECT_NEAR(curve.evaluate(c.time), c.expected, 1e-5f);
    }
    // Pre and post modes are independent.
    AnimationCurve mixed = AnimationCurve::linear(0, 0, 2, 1);
    mixed.postWrapMode = CurveWrapMode::Loop;
    // The side before the keys still clamps to 0; looping there would turn -5 into 1 and give 0.5.
    EXPECT_NEAR(mixed.evaluate(-5.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(mixed.evaluate(2.5f), 0.25f, 1e-5f);
}

TEST(AnimationCurveTest, DegenerateCurvesGiveSafeValues) {
    LogCapture log;
    const AnimationCurve empty;
    EXPECT_EQ(empty.evaluate(1.0f), 0.0f);
    EXPECT_EQ(empty.evaluate(2.0f), 0.0f);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);  // once per curve

    const AnimationCurve single{Keyframe(3, 7)};
    EXPECT_EQ(single.evaluate(-10.0f), 7.0f);
    EXPECT_EQ(single.evaluate(10.0f), 7.0f);

    AnimationCurve zeroSpan{Keyframe(1, 2), Keyframe(1, 4)};  // same time: the later key wins
    // Building a curve from keys with equal times keeps one of them, so no segment of zero length
    // remains to divide by. addKey differs: it refuses the second key.
    EXPECT_EQ(zeroSpan.length(), 1);
    EXPECT_EQ(zeroSpan.evaluate(1.0f), 4.0f);

    AnimationCurve loop = AnimationCurve::linear(0, 0, 1, 1);
    loop.postWrapMode = CurveWrapMode::Loop;
    // Infinity has no remainder, so the wrapped time is not a number.
    EXPECT_EQ(loop.evaluate(mathf::Infinity), 0.0f);  // not a number after wrapping: the first value
    EXPECT_EQ(loop.evaluate(std::nanf("")), 0.0f);
}

TEST(AnimationCurveTest, KeysStaySortedAndBadIndexesAreRefused) {
    LogCapture log;
    AnimationCurve c;
    // The return value is the index after sorting: time 2 goes in first at 0, time 0 goes before
    // it at 0, and time 1 lands between them at 1.
    EXPECT_EQ(c.addKey(2, 20), 0);
    EXPECT_EQ(c.addKey(0, 0), 0);
    EXPECT_EQ(c.addKey(1, 10), 1);
    EXPECT_EQ(c.addKey(1, 99), -1);  // a key already has that time
    EXPECT_EQ(c.key(1).value, 10);

    // Moving time 0 to time 3 turns the order 0, 1, 2 into 1, 2, 3, so the moved key is now at
    // index 2.
    EXPECT_EQ(c.moveKey(0, Keyframe(3, 30)), 2);
    EXPECT_EQ(c.keys().front().time, 1);
    EXPECT_EQ(c.moveKey(0, Keyframe(2, 0)), -1);  // onto another key's time
    EXPECT_EQ(c.length(), 3);

    c.removeKey(7);
    c.moveKey(-1, Keyframe(5, 5));
    EXPECT_EQ(c.key(3), Keyframe());
    EXPECT_EQ(c.length(), 3);
    // The three errors come from the bad indexes 7, -1 and 3. The two edits refused for a time
    // already taken just return -1 and log nothing.
    EXPECT_EQ(log.count(LogLevel::Error), 3);
    c.removeKey(0);
    EXPECT_EQ(c.keys().front().time, 2);
}

TEST(AnimationCurveTest, LoadsFromDataWithKeysInAnyOrder) {
    LogCapture log;
    const auto j = nlohmann::json::parse(R"({
        "keys": [ {"time": 1, "value": 1, "inTangent": 1}, {"time": 0, "value": 0, "outTangent": 1} ],
        "postWrapMode": "PingPong", "color": 3 })");
    AnimationCurve curve;
    LoadContext ctx("curve.json");
    ctx.loadValue(typeOf<AnimationCurve>(), &curve, JsonValue(j));
    // The keys arrive with time 1 first and are sorted on loading. The unknown field is reported,
    // but the rest still loads.
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve.key(0).time, 0);
    EXPECT_EQ(curve.postWrapMode, CurveWrapMode::PingPong);
    // PingPong folds 1.5 back to 0.5, and with slopes of 1 at both ends the curve is a straight
    // line there.
    EXPECT_NEAR(curve.evaluate(1.5f), 0.5f, 1e-5f);
    EXPECT_TRUE(log.contains("no field 'color'"));

    AnimationCurve copy;
    // The destination comes first and the source second.
    typeOf<AnimationCurve>().copy(&copy, &curve);
    EXPECT_EQ(copy, curve);
}

}  // namespace
