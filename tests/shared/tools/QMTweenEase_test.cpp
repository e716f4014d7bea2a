// Easing curves: every ease at the start, the middle and the end, the AnimationCurve ease, the
// fallback to linear, the shake curves and the help page.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/animation/animation_curve.h"
#include "engine/io/storage.h"
#include "engine/scene/asset_database.h"
#include "shared/tools/QMTweenAnimationCurvesUtility.h"
#include "shared/tools/QMTweenDocumentation.h"
#include "shared/tools/QMTweenEase.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Shared::Tools;
using Ease = QMTweenEase::Ease;

namespace {

// Compares easing results with known values. GetEaseMethod turns an ease into a function of time,
// duration, amplitude and an optional curve, and the tests call that function directly, with no
// tween or host. Other tests check the keys of generated shake curves and the opening of the help
// page. The help page test works on the shared asset root and the shared list of opened URLs, so
// it clears the list first and resets the root when it ends.
constexpr float kAmplitude = 1.70158f;  // the tweens' default

class QMTweenEaseTest : public testing_support::EngineTest {};

TEST_F(QMTweenEaseTest, EveryEaseAtTheStartTheMiddleAndTheEnd) {
    struct Case {
        Ease ease;
        // Expected results at progress 0, 0.5 and 1.
        float start, middle, end;
    };
    // Expo and Elastic do not reach exactly 0 and 1 at the ends; Back and Elastic take the amplitude.
    const Case cases[] = {
        {Ease::Linear, 0, 0.5f, 1},
        {Ease::InSine, 0, 0.292893f, 1},
        {Ease::OutSine, 0, 0.707107f, 1},
        {Ease::InOutSine, 0, 0.5f, 1},
        {Ease::InQuad, 0, 0.25f, 1},
        {Ease::OutQuad, 0, 0.75f, 1},
        {Ease::InOutQuad, 0, 0.5f, 1},
        {Ease::InCubic, 0, 0.125f, 1},
        {Ease::OutCubic, 0, 0.875f, 1},
        {Ease::InOutCubic, 0, 0.5f, 1},
        {Ease::InQuart, 0, 0.0625f, 1},
        {Ease::OutQuart, 0, 0.9375f, 1},
        {Ease::InOutQuart, 0, 0.5f, 1},
        {Ease::InQuint, 0, 0.03125f, 1},
        {Ease::OutQuint, 0, 0.96875f, 1},
        {Ease::InOutQuint, 0, 0.5f, 1},
        {Ease::InExpo, 0.000976562f, 0.03125f, 1},
        {Ease::OutExpo, 0, 0.96875f, 0.999023f},
        {Ease::InOutExpo, 0.000488281f, 0.5f, 0.999512f},
        {Ease::InCirc, 0, 0.133975f, 1},
        {Ease::OutCirc, 0, 0.866025f, 1},
        {Ease::InOutCirc, 0, 0.5f, 1},
        {Ease::InBack, 0, -0.0876975f, 1},
        {Ease::OutBack, 0, 1.0876975f, 1},
        {Ease::InOutBack, 0, 0.5f, 1},
        {Ease::InElastic, 0.000293968f, -0.0228716f, 0.972659f},
        {Ease::OutElastic, 0.0273411f, 1.0300248f, 0.999317f},
        {Ease::InOutElastic, 0.000295235f, 0.513671f, 0.999561f},
        {Ease::InBounce, 0, 0.234375f, 1},
        {Ease::OutBounce, 0, 0.765625f, 1},
        {Ease::InOutBounce, 0, 0.5f, 1},
    };
    for (const Case& c : cases) {
        // Adds the number of the ease to a failure message, since the checks below are the same
        // for each row.
        SCOPED_TRACE(static_cast<int>(c.ease));
        const QMTweenEase::EaseMethod ease = QMTweenEase::GetEaseMethod(c.ease);
        // Progress is the time over the duration.
        EXPECT_NEAR(ease(0, 2, kAmplitude, nullptr), c.start, 2e-6f);
        // Time 1 of duration 2 is progress 0.5, so InQuad gives 0.5 * 0.5 = 0.25 and OutQuad gives
        // 1 - 0.25 = 0.75.
        EXPECT_NEAR(ease(1, 2, kAmplitude, nullptr), c.middle, 2e-6f);
        EXPECT_NEAR(ease(2, 2, kAmplitude, nullptr), c.end, 2e-6f);
    }
}

TEST_F(QMTweenEaseTest, ValuesOutsideTheEasesAreLinearAndOutBackOvershoots) {
    const QMTweenEase::EaseMethod linear = QMTweenEase::GetEaseMethod(Ease::Linear);
    // An unknown number yields the very same function as Linear and not null, so the result can be
    // called without a check.
    for (int v : {0, 32, -1}) EXPECT_EQ(QMTweenEase::GetEaseMethod(static_cast<Ease>(v)), linear);
    const QMTweenEase::EaseMethod outBack = QMTweenEase::GetEaseMethod(Ease::OutBack);
    // With the default amplitude OutBack peaks about 10 percent past the end, at roughly 58
    // percent of the way, before it settles back to 1.
    EXPECT_NEAR(outBack(0.58f, 1, kAmplitude, nullptr), 1.1f, 0.01f);
    // The elastic ends take their common shape at amplitude 2.
    EXPECT_NEAR(QMTweenEase::GetEaseMethod(Ease::InElastic)(1, 1, 2, nullptr), 1.0f, 1e-6f);
}

TEST_F(QMTweenEaseTest, TheCurveEaseRunsTheCurveOnceWhateverItsLength) {
    const engine::AnimationCurve curve = engine::AnimationCurve::linear(0, 0, 4, 8);
    const QMTweenEase::EaseMethod ease = QMTweenEase::GetEaseMethod(Ease::AnimationCurve);
    // Progress is scaled to the length of the curve: 1/2 of its 4 units is time 2, where the line
    // from (0, 0) to (4, 8) has the value 4. The result is not limited to 1.
    EXPECT_NEAR(ease(1, 2, kAmplitude, &curve), 4, 1e-5f);
    EXPECT_NEAR(ease(2, 2, kAmplitude, &curve), 8, 1e-5f);
    EXPECT_NEAR(ease(1, 4, kAmplitude, nullptr), 0.25f, 0);  // without a curve: the progress itself
}

TEST_F(QMTweenEaseTest, ShakeCurvesDecayBetweenClampedPeaksAndEndAtZero) {
    struct Case {
        float maxPositive, maxNegative;
        int frequency;
        float multiplier;
        bool flip;
        // The inner keys sit at multiples of 1/frequency, between two zero ends. In the first case
        // each peak is the one before it times 0.5 with the sign switched: 1, -0.5, 0.25 and so
        // on. A frequency of 0 or 1 leaves just the ends. With flip the peaks come in reverse
        // order, so -0.5 precedes 1 and the shake grows.
        std::vector<engine::Keyframe> keys;
    };
    const Case cases[] = {
        {1,
         -1,
         6,
         0.5f,
         false,
         {{0, 0},
          {1 / 6.0f, 1},
          {2 / 6.0f, -0.5f},
          {3 / 6.0f, 0.25f},
          {4 / 6.0f, -0.125f},
          {5 / 6.0f, 0.0625f},
          {1, 0}}},
        {0.5f, -2, 2, 1, false, {{0, 0}, {0.5f, 0.5f}, {1, 0}}},
        {1, -1, 0, 0.5f, false, {{0, 0}, {1, 0}}},
        {1, -1, 1, 0.5f, false, {{0, 0}, {1, 0}}},
        {1, -1, 3, 0.5f, true, {{0, 0}, {1 / 3.0f, -0.5f}, {2 / 3.0f, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        const engine::AnimationCurve curve = QMTweenAnimationCurvesUtility::CreateShakeCurve(
            c.maxPositive, c.maxNegative, c.frequency, c.multiplier, c.flip);
        // The sizes have to match before the loop indexes both lists, so a mismatch ends the test
        // here.
        ASSERT_EQ(curve.keys().size(), c.keys.size());
        for (size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_NEAR(curve.keys()[i].time, c.keys[i].time, 1e-6f);
            EXPECT_NEAR(curve.keys()[i].value, c.keys[i].value, 1e-6f);
            // A tangent of 0 makes the curve leave each key level, so the keys are its turning
            // points.
            EXPECT_EQ(curve.keys()[i].outTangent, 0);
        }
    }
    EXPECT_EQ(QMTweenAnimationCurvesUtility::shake.keys().size(), 4u);
    EXPECT_NEAR(QMTweenAnimationCurvesUtility::punch.evaluate(0.112586f), 0.9976035f, 1e-6f);
}

TEST_F(QMTweenEaseTest, TheHelpPageOpensWhenFoundAndIsReportedMissingOtherwise) {
    namespace fs = std::filesystem;
    engine::Storage::clearOpenedUrls();
    const fs::path root = fs::path(testing::TempDir()) / "qm_help";
    // A page left over from an earlier run would make the first call succeed where the test
    // expects a miss.
    fs::remove_all(root);
    fs::create_directories(root / "docs");
    engine::AssetDatabase::setRoot(root.string());
    // The destructor sets the root back to empty even when a failed ASSERT leaves the test early,
    // so later tests do not inherit the temporary folder.
    struct RootBack {
        ~RootBack() { engine::AssetDatabase::setRoot({}); }
    } rootBack;
    QMTweenDocumentation::OpenEasingTypes();
    EXPECT_TRUE(log.contains("HTML file not found in the project folder."));
    EXPECT_TRUE(engine::Storage::openedUrls().empty());

    { std::ofstream(root / "docs" / "QMTweenEasingTypes.html") << "<html></html>"; }
    QMTweenDocumentation::OpenEasingTypes();
    // Needs to hold before element 0 is read below.
    ASSERT_EQ(engine::Storage::openedUrls().size(), 1u);
    EXPECT_EQ(engine::Storage::openedUrls()[0], "file://" + (root / "docs" / "QMTweenEasingTypes.html").string());
}

}  // namespace
