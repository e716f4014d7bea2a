// Tweens: the values a move writes frame by frame, its ease, pausing and stopping, a duration of 0,
// reuse after a reset, and shakes with their fades.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/runtime/runtime.h"
#include "shared/tools/QMTween.h"
#include "shared/tools/QMTweenExtensions.h"
#include "shared/tools/QMTweenSetValue.h"
#include "shared/utility/QMEmptyComponent.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Shared::Tools;
using engine::Color;
using engine::Vector2;
using engine::Vector4;
using Quillmarsh::Shared::Utility::QMEmptyComponent;

namespace {

// Runs tweens on a host frame by frame and checks the values they write and the callbacks they
// make. A tween writes its first value inside the Move or Shake call, and the host's routine
// writes the later ones. Because watch() can attach its callbacks only after that call, the
// written list starts with the second value. The record's currentValue is a variant, read as the
// type the tween was started with.
class QMTweenTest : public testing_support::EngineTest {
protected:
    // The host member is created before this body runs, so it is present for this step. The tests
    // therefore begin in frame 1, which is where the frame numbers they expect are counted from.
    QMTweenTest() : EngineTest(testing_support::exactFrames()) { runtime.step(); }
    QMEmptyComponent& host = engine::GameObject::create("host").addComponent<QMEmptyComponent>();
    std::vector<float> written;
    std::vector<std::string> calls;

    // Notes every value written from now on, and the other callbacks.
    void watch(const std::shared_ptr<QMTweenDescr>& tween) {
        // The record keeps this callback, so a shared pointer captured in it would make the record
        // own itself and never be freed.
        std::weak_ptr<QMTweenDescr> weak = tween;
        // Reads the value as a float, so watch() suits float tweens only; std::get throws for
        // another type.
        QMTweenExtensions::OnUpdate(tween,
                                    [this, weak] { written.push_back(std::get<float>(weak.lock()->currentValue)); });
        QMTweenExtensions::OnComplete(tween, [this] { calls.push_back("complete@" + frame()); });
        QMTweenExtensions::OnStop(tween, [this] { calls.push_back("stop@" + frame()); });
    }
    static std::string frame() { return std::to_string(engine::Time::frameCount()); }
    static float value(const std::shared_ptr<QMTweenDescr>& tween) { return std::get<float>(tween->currentValue); }
};

TEST_F(QMTweenTest, AMoveWritesItsShareOfTheWayEachFrameAndExactlyTheEndLast) {
    auto tween = QMTween::Move(host, 0.0f, 10.0f, 0.25f);
    // 0.25 s is 16 frames, so each frame adds 10/16. The call in frame 1 writes the first share
    // and frame 16 writes the last.
    EXPECT_FLOAT_EQ(value(tween), 10.0f / 16);  // the calling frame's 1/64 s counts
    watch(tween);
    frames(20);
    const std::vector<float> expected = {20.0f / 16,  30.0f / 16,  40.0f / 16,  50.0f / 16,  60.0f / 16,
                                         70.0f / 16,  80.0f / 16,  90.0f / 16,  100.0f / 16, 110.0f / 16,
                                         120.0f / 16, 130.0f / 16, 140.0f / 16, 150.0f / 16, 10.0f};
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(written[i], expected[i]) << i;
    EXPECT_EQ(calls, std::vector<std::string>{"complete@16"});
    EXPECT_TRUE(tween->completed);
    EXPECT_FALSE(tween->active);
}

TEST_F(QMTweenTest, AFrameMoveWritesOncePerFrameAndTheEndTwice) {
    auto tween = QMTween::MoveFrames(host, 0.0f, 10.0f, 2);
    EXPECT_FLOAT_EQ(value(tween), 5);
    watch(tween);
    frames(4);
    // The call writes 1/2 of the way in frame 1 and frame 2 reaches 2/2. Completion takes one more
    // step, in frame 3, which writes the end value again.
    EXPECT_EQ(written, (std::vector<float>{10, 10}));
    EXPECT_EQ(calls, std::vector<std::string>{"complete@3"});
}

TEST_F(QMTweenTest, AnEaseSetOnTheRecordShapesTheValuesFromTheSecondOn) {
    auto tween = QMTween::MoveFrames(host, 0.0f, 1.0f, 4);
    EXPECT_FLOAT_EQ(value(tween), 0.25f);  // linear, inside the call
    QMTweenExtensions::SetEase(tween, QMTweenEase::Ease::InQuad);
    watch(tween);
    frames(1);
    EXPECT_FLOAT_EQ(written.at(0), 0.25f);  // (2/4)^2
    QMTweenExtensions::SetEase(tween, engine::AnimationCurve::linear(0, 0, 1, 3));
    frames(1);
    // Step 3 of 4 is progress 0.75, and the line from (0, 0) to (1, 3) gives 0.75 * 3 = 2.25. The
    // new ease applies from the next write on and does not restart the move.
    EXPECT_NEAR(written.at(1), 2.25f, 1e-5f);
}

TEST_F(QMTweenTest, APausedMoveWritesNothingAndItsPausedTimeDoesNotCount) {
    auto tween = QMTween::MoveFrames(host, 0.0f, 4.0f, 4);
    watch(tween);
    QMTweenExtensions::OnPause(tween, [this] { calls.push_back("pause@" + frame()); });
    QMTweenExtensions::OnResume(tween, [this] { calls.push_back("resume@" + frame()); });
    QMTweenExtensions::Pause(tween);
    frames(10);
    EXPECT_TRUE(written.empty());
    QMTweenExtensions::Resume(tween);
    frames(10);
    // The call wrote 1 before the pause. After the resume in frame 11, frames 12 to 14 write 2, 3
    // and 4, and the completing step in frame 15 repeats the 4.
    EXPECT_EQ(written, (std::vector<float>{2, 3, 4, 4}));
    EXPECT_EQ(calls, (std::vector<std::string>{"pause@1", "resume@11", "complete@15"}));
}

TEST_F(QMTweenTest, AStoppedMoveCallsOnStopAtOnceAndNothingAfterwards) {
    auto tween = QMTween::Move(host, 0.0f, 1.0f, 1.0f);
    watch(tween);
    frames(2);
    QMTweenExtensions::Stop(tween);
    EXPECT_EQ(calls, std::vector<std::string>{"stop@3"});
    // More than the 61 frames the move had left, so a routine that survived the stop would show up
    // as further writes or a completion.
    frames(100);
    EXPECT_EQ(written.size(), 2u);
    EXPECT_EQ(calls, std::vector<std::string>{"stop@3"});
    EXPECT_FALSE(tween->routine.running());
    QMTweenExtensions::Stop(nullptr);
}

TEST_F(QMTweenTest, AMoveOfNoDurationWritesItsEndValueInsideTheCall) {
    auto timed = QMTween::Move(host, 1.0f, 3.0f, 0.0f);
    // Completed before a frame has passed, so a caller may find the tween finished as soon as Move
    // returns.
    EXPECT_TRUE(timed->completed);
    EXPECT_EQ(value(timed), 3.0f);
    auto counted = QMTween::MoveFrames(host, Vector2(1, 1), Vector2(3, -3), 0);
    EXPECT_TRUE(counted->completed);
    EXPECT_EQ(std::get<Vector2>(counted->currentValue), Vector2(3, -3));
}

TEST_F(QMTweenTest, AResetRecordIsEmptyAndCanBeSetUpAgain) {
    auto tween = QMTween::Move(host, 0.0f, 1.0f, 1.0f);
    // An amplitude other than the default, so that the check after Reset() can tell a restored
    // value from an untouched one.
    QMTweenExtensions::SetEase(tween, QMTweenEase::Ease::OutBack, 3);
    QMTweenExtensions::Stop(tween);
    tween->Reset();
    EXPECT_FALSE(tween->stopped);
    EXPECT_FALSE(tween->active);
    EXPECT_FALSE(tween->completed);
    EXPECT_EQ(tween->amplitude, 1.70158f);
    // Even the linear default is gone, so a reused record needs an ease method again before it can
    // compute values.
    EXPECT_EQ(tween->easeMethod, nullptr);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(tween->currentValue));
    EXPECT_EQ(tween->currentTime, 0);
    tween->SetValue();  // a writer that does nothing
    EXPECT_TRUE(std::holds_alternative<std::monostate>(tween->currentValue));
}

TEST_F(QMTweenTest, ColourAndVectorMovesChangeEveryComponent) {
    auto colour = QMTween::MoveFrames(host, Color(0, 0, 0, 0), Color(1, 0.5f, 0.25f, 1), 2);
    // The value after the first of two steps, halfway in each channel, alpha included.
    EXPECT_EQ(std::get<Color>(colour->currentValue), Color(0.5f, 0.25f, 0.125f, 0.5f));
    auto vector = QMTween::MoveFrames(host, Vector4(0, 0, 0, 0), Vector4(2, 4, 6, 8), 2);
    EXPECT_EQ(std::get<Vector4>(vector->currentValue), Vector4(1, 2, 3, 4));
}

TEST_F(QMTweenTest, AShakeFadesInHoldsAndFadesOutOverItsDuration) {
    struct Case {
        // The two numbers mark where the fade-in ends and the fade-out begins: (0.1, 0.75) on a
        // shake of 1 s gives 0.1 s in, 0.75 - 0.1 = 0.65 s steady and 1 - 0.75 = 0.25 s out.
        Vector2 fadeInOut;
        float fadeIn, steady, fadeOut;
    };
    const Case cases[] = {
        {{0.1f, 0.75f}, 0.1f, 0.65f, 0.25f},
        {{0, 1}, 0, 1, 0},
        {{0.5f, 0.5f}, 0.5f, 0, 0.5f},
    };
    for (const Case& c : cases) {
        auto tween = QMTween::Shake(host, 0.0f, 1.0f, c.fadeInOut, 1, 10, 1.0f);
        EXPECT_FLOAT_EQ(tween->fadeInDuration, c.fadeIn);
        // The record's duration covers just the steady part, not the whole shake. The tolerance
        // allows for the rounding of the subtraction.
        EXPECT_NEAR(tween->duration, c.steady, 1e-6f);
        EXPECT_FLOAT_EQ(tween->fadeOutDuration, c.fadeOut);
        // The first step counts 1/64 s, so a fade-in of 0.5 s starts at 1/32. Without a fade-in
        // the strength is full at once, and the division by 0 is avoided.
        const float firstFade = c.fadeIn == 0 ? 1.0f : (1.0f / 64) / c.fadeIn;
        EXPECT_FLOAT_EQ(tween->NormalizedFadeTime, firstFade);
    }
    // Halfway through the (0.5, 0.5) shake the fade peaks, and it runs out with the second.
    auto tween = QMTween::Shake(host, 0.0f, 1.0f, {0.5f, 0.5f}, 1, 10, 1.0f);
    // The call counted one frame, so 31 more make 32/64 = 0.5 s, the end of the fade-in.
    frames(31);
    EXPECT_FLOAT_EQ(tween->NormalizedFadeTime, 1);
    // 16 frames are 0.25 s, half of the 0.5 s fade-out.
    frames(16);
    EXPECT_FLOAT_EQ(tween->NormalizedFadeTime, 0.5f);
    frames(20);
    EXPECT_TRUE(tween->completed);
    EXPECT_FLOAT_EQ(tween->NormalizedFadeTime, 1.0f / 64 / 0.5f);  // the step before the last
}

TEST_F(QMTweenTest, ShakeValuesFollowTheNoiseAtTheRecordsCoordinate) {
    const Vector4 start(1, 2, 3, 4), strength(1, 2, 3, 4);
    auto vector = QMTween::Shake(host, start, 1.0f, {0, 1}, 0.5f, 10, strength);
    auto colour = QMTween::Shake(host, Color(0.2f, 0.4f, 0.6f, 0.8f), 1.0f, {0, 1}, 0.5f, 10, Color(1, 1, 1, 1));
    for (int step = 0; step < 3; ++step) {
        // Both are read anew in each pass, because each step moves the coordinate. The first pass
        // checks the values written inside the Shake call.
        const float c = vector->noiseCoordinate, k = 0.5f * vector->NormalizedFadeTime;
        const float x = engine::mathf::perlinNoise(c, 0), z = engine::mathf::perlinNoise(c, c);
        const Vector4 v = std::get<Vector4>(vector->currentValue);
        // Subtracting 0.5 centres the noise on the start value, so it pushes both ways. With noise
        // 0.7 and k = 0.5, x becomes 1 + 0.2 * 0.5 * 1 = 1.1.
        EXPECT_FLOAT_EQ(v.x, 1 + (x - 0.5f) * k * 1);
        EXPECT_FLOAT_EQ(v.z, 3 + (z - 0.5f) * k * 3);
        EXPECT_FLOAT_EQ(v.w, 4 + (z - 0.5f) * k * 4);  // w moves with z
        // Alpha keeps its start value although the strength passed for it is 1.
        EXPECT_EQ(std::get<Color>(colour->currentValue).a, 0.8f);
        frames(1);
    }
    // Only a lower bound is checked: a start no lower than -100, plus three frames at 10 units a
    // second, which is 30/64 or about 0.47. The 1e-4 allows for float rounding near 100.
    EXPECT_GE(vector->noiseCoordinate, -100 + 3 * 10.0f / 64 - 1e-4f);
}

TEST_F(QMTweenTest, DeactivatingTheHostEndsATweenSilently) {
    auto tween = QMTween::Move(host, 0.0f, 1.0f, 1.0f);
    watch(tween);
    host.gameObject().setActive(false);
    // Switched back on with no frame in between: deactivating drops the routine at once, and
    // activating does not bring it back.
    host.gameObject().setActive(true);
    frames(100);
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(calls.empty());
    // Neither OnStop nor OnComplete ran and the flags keep their last state, so code that waits
    // for either callback would wait forever.
    EXPECT_TRUE(tween->active);
    EXPECT_FALSE(tween->completed);
}

}  // namespace
