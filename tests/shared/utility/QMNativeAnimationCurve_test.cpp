// Sampled curves: the samples, evaluation between and beyond them, and ownership of the samples.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/jobs/allocator.h"
#include "shared/utility/QMNativeAnimationCurve.h"
#include "tests/support/engine_test.h"

using Quillmarsh::Shared::Utility::QMMathematics::QMNativeAnimationCurve;
using engine::AnimationCurve;

namespace {

class QMNativeAnimationCurveTest : public testing_support::EngineTest {};

TEST_F(QMNativeAnimationCurveTest, SamplesSpanTheKeyedTimes) {
    // Five samples over the times 2 to 4 lie 0.5 apart, and the line rises 5 per unit of time, so
    // neighbouring samples differ by 2.5. Sampling from time 0 would repeat the first value
    // instead.
    const QMNativeAnimationCurve c(AnimationCurve::linear(2, 0, 4, 10), 5);
    ASSERT_EQ(c.nativeCurve.length(), 5);
    const float expected[] = {0, 2.5f, 5, 7.5f, 10};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(c.nativeCurve[i], expected[i], 1e-5f) << i;
}

TEST_F(QMNativeAnimationCurveTest, EvaluationClampsAndInterpolatesBetweenSamples) {
    const QMNativeAnimationCurve c(AnimationCurve({{0, 1}, {1, 3}, {2, 9}}), 3);
    ASSERT_EQ(c.nativeCurve.length(), 3);
    // The argument is a fraction of the sampled range, not a key time: 0 is the first sample, 1
    // the last, and anything outside is clamped to the nearer end.
    EXPECT_FLOAT_EQ(c.Evaluate(-5), c.nativeCurve[0]);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 1);
    // With 3 samples, 0.75 * 2 = 1.5, which is halfway between samples 1 and 2.
    EXPECT_FLOAT_EQ(c.Evaluate(0.75f), (c.nativeCurve[1] + c.nativeCurve[2]) / 2);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 9);
    EXPECT_FLOAT_EQ(c.Evaluate(7), 9);
    // NaN fails every ordered comparison and has no defined conversion to an integer index, so it
    // needs its own handling; the first sample is expected.
    EXPECT_FLOAT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1);
}

TEST_F(QMNativeAnimationCurveTest, FewerThanTwoSamplesGiveDefinedValues) {
    const AnimationCurve curve = AnimationCurve::linear(1, 4, 3, 8);
    // A single sample leaves no interval to divide the time range by. It takes the value at the
    // first key, and every evaluation returns it.
    const QMNativeAnimationCurve one(curve, 1);
    ASSERT_EQ(one.nativeCurve.length(), 1);
    EXPECT_FLOAT_EQ(one.nativeCurve[0], 4);
    EXPECT_FLOAT_EQ(one.Evaluate(0.5f), 4);
    // Zero and negative counts both give an empty sample array, and evaluating it returns 0
    // without reading an element.
    for (int samples : {0, -3}) {
        const QMNativeAnimationCurve none(curve, samples);
        EXPECT_EQ(none.nativeCurve.length(), 0);
        EXPECT_EQ(none.Evaluate(0.5f), 0.0f);
    }
    const QMNativeAnimationCurve keyless(AnimationCurve(), 4);
    EXPECT_EQ(keyless.Evaluate(0.3f), 0.0f);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(QMNativeAnimationCurveTest, SamplesAreOwnedOnceAndReleasedOnce) {
    // The samples are a native allocation with a single owner. A copy would hold the same memory
    // and release it a second time, so copying must not compile.
    static_assert(!std::is_copy_constructible_v<QMNativeAnimationCurve>);
    static_assert(!std::is_copy_assignable_v<QMNativeAnimationCurve>);
    const int before = engine::NativeLeakDetection::liveAllocations();
    {
        QMNativeAnimationCurve a(AnimationCurve::linear(0, 0, 1, 1), 4);
        EXPECT_EQ(engine::NativeLeakDetection::liveAllocations(), before + 1);
        QMNativeAnimationCurve b(std::move(a));
        // Moving hands the allocation over and leaves the source without one, yet the source can
        // still be evaluated and destroyed.
        EXPECT_FALSE(a.nativeCurve.isCreated());
        EXPECT_EQ(a.Evaluate(0.5f), 0.0f);
        EXPECT_NEAR(b.Evaluate(0.5f), 0.5f, 1e-5f);
        // Disposing releases the samples at once. The destructor still runs at the end of the
        // scope and must then release nothing more.
        b.Dispose();
        EXPECT_EQ(b.Evaluate(0.5f), 0.0f);
        EXPECT_EQ(engine::NativeLeakDetection::liveAllocations(), before);
        // This curve is never disposed by hand, so the count after the scope shows that the
        // destructor releases its samples.
        QMNativeAnimationCurve undisposed(AnimationCurve::linear(0, 0, 1, 1), 2);
    }
    EXPECT_EQ(engine::NativeLeakDetection::liveAllocations(), before);
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace
