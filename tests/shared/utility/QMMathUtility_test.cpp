// Weighted random picks, random rotations, ids and the axis tables.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "shared/utility/QMEnums.h"
#include "shared/utility/QMMathUtility.h"
#include "shared/utility/QMMathematicsUtility.h"
#include "tests/shared/utility/scripted_random.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Shared::Utility;
using engine::Vector3;

namespace {

// Checks random picks, rotations, ids and the lookup tables keyed by enumerations. Each PickCase
// row fixes a length, a list of weights and the draw, so the outcome of a random pick is known
// beforehand; scripted draws take the generator's place and count how often they are used. The
// rotation test scripts its draws too, while the id test uses real ones. The table tests run
// through the valid enumeration values and then try some outside them.
struct PickCase {
    const char* what;
    int length;
    // May be shorter or longer than length: missing entries count as 1 and surplus ones are
    // ignored.
    std::vector<float> weights;
    float draw;  // fraction of the total weight
    int expected;
};

TEST(QMMathUtilityTest, WeightedPickFollowsTheRunningSumOfWeights) {
    // The pick is the first index whose running sum reaches draw times total. For length 4 and
    // weights 1, 0, 2 the missing fourth counts as 1, so the sums are 1, 1, 3, 4; a draw of 0.5
    // gives 2, first reached at index 2. A draw of exactly 0 is already reached by a leading
    // weight of 0, hence index 0 there.
    const PickCase cases[] = {
        {"missing weights count as 1, middle", 3, {}, 0.5f, 1},
        {"missing weights count as 1, top end", 3, {}, 1.0f, 2},
        {"missing weights count as 1, bottom end", 3, {}, 0.0f, 0},
        {"zero length", 0, {5.0f}, 0.3f, 0},
        {"negative length", -2, {}, 0.7f, 0},
        {"zero weight first, draw exactly 0", 2, {0.0f, 5.0f}, 0.0f, 0},
        {"zero weight first, smallest draw", 2, {0.0f, 5.0f}, 1e-6f, 1},
        {"zero weight first, top draw", 2, {0.0f, 5.0f}, 1.0f, 1},
        {"zero weight in the middle is skipped", 4, {1.0f, 0.0f, 2.0f}, 0.5f, 2},
        {"all weights zero", 3, {0.0f, 0.0f, 0.0f}, 0.5f, 0},
        {"weights beyond the length are ignored", 2, {1.0f, 1.0f, 100.0f}, 1.0f, 1},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Each overload gets its own scope and a fresh script with the same draw, so the span
            // and the vector form must agree.
            shared_test::ForcedDraws draws({c.draw});
            EXPECT_EQ(QMMathUtility::GetRandomArrayEntry(c.length, std::span<const float>(c.weights)), c.expected);
            EXPECT_EQ(draws.draws(), 1);  // one draw on every call, also for a non-positive length
        }
        {
            shared_test::ForcedDraws draws({c.draw});
            EXPECT_EQ(QMMathUtility::GetRandomArrayEntry(c.length, c.weights), c.expected);
        }
    }
}

TEST(QMMathUtilityTest, RandomRotationDrawsEulerAnglesInXYZOrder) {
    // Three different fractions of 360 degrees, giving 90, 180 and 270, so a swapped order of axes
    // would change the result.
    shared_test::ForcedDraws draws({0.25f, 0.5f, 0.75f});
    const engine::Quaternion q = QMMathUtility::GetRandomRotation();
    EXPECT_EQ(draws.draws(), 3);
    EXPECT_QUAT_NEAR(q, engine::Quaternion::euler(90.0f, 180.0f, 270.0f), 0.01f);
}

TEST(QMMathUtilityTest, UniqueIdsRarelyRepeat) {
    std::set<int32_t> ids;
    for (int i = 0; i < 1000; ++i) ids.insert(QMMathUtility::UniqueGUID());
    // Allows one repeat among the 1000 ids, since they aren't guaranteed to be unique.
    EXPECT_GE(ids.size(), 999u);
}

TEST(QMMathUtilityTest, AxisTablesAgreeAndRefuseValuesOutsideTheEnumeration) {
    // In the order of the enumeration's values 0 to 5: the three positive axes, then their
    // negatives.
    const Vector3 expected[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i) {
        const auto axis = static_cast<QMEnums::AxisEnum>(i);
        EXPECT_EQ(QMEnums::GetAxis(axis), expected[i]);
        EXPECT_EQ(QMMathUtility::GetAxis(axis), expected[i]);
        EXPECT_EQ(static_cast<Vector3>(QMMathematics::QMMathematicsUtility::GetAxis(axis)), expected[i]);
    }
    // The values 6 and -1 lie just beyond either end and must give the zero vector.
    EXPECT_EQ(QMEnums::GetAxis(static_cast<QMEnums::AxisEnum>(6)), Vector3::zero());
    EXPECT_EQ(QMMathUtility::GetAxis(static_cast<QMEnums::AxisEnum>(-1)), Vector3::zero());
}

TEST(QMMathUtilityTest, YieldInstructionsAreSharedPerMode) {
    using Mode = QMEnums::UpdateMode;
    EXPECT_EQ(QMEnums::GetYieldInstruction(Mode::EveryFrame), nullptr);
    const engine::Wait* fixed = QMEnums::GetYieldInstruction(Mode::FixedStep);
    const engine::Wait* end = QMEnums::GetYieldInstruction(Mode::EndOfFrame);
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(fixed->kind, engine::Wait::Kind::FixedStep);
    EXPECT_EQ(end->kind, engine::Wait::Kind::EndOfFrame);
    // Compares addresses: a second request must return the same object, not an equal new one.
    EXPECT_EQ(QMEnums::GetYieldInstruction(Mode::FixedStep), fixed);
    EXPECT_EQ(QMEnums::GetYieldInstruction(Mode::EndOfFrame), end);
    // An unknown mode gives null, the same answer as EveryFrame.
    EXPECT_EQ(QMEnums::GetYieldInstruction(static_cast<Mode>(7)), nullptr);
}

}  // namespace
