// Helpers for the vector-math types: quaternion validity and batches of weighted picks driven by
// the seeded xorshift generator.

#include <gtest/gtest.h>

#include <vector>

#include "engine/jobs/native_array.h"
#include "shared/utility/QMMathematicsUtility.h"
#include "tests/support/engine_test.h"

using Quillmarsh::Shared::Utility::QMMathematics::QMMathematicsUtility;
using engine::Allocator;
using engine::NativeArray;

namespace {

class QMMathematicsUtilityTest : public testing_support::EngineTest {};

TEST_F(QMMathematicsUtilityTest, OnlyTheAllZeroQuaternionIsInvalid) {
    EXPECT_FALSE(QMMathematicsUtility::ValidQuaternionRotation({0, 0, 0, 0}));
    EXPECT_TRUE(QMMathematicsUtility::ValidQuaternionRotation({0, 0, 0, 1}));
    EXPECT_TRUE(QMMathematicsUtility::ValidQuaternionRotation({0, -0.0f, 1e-30f, 0}));
}

TEST_F(QMMathematicsUtilityTest, PicksFollowTheXorshiftSequence) {
    // From state 0x12345678 the generator yields, worked out by hand from its definition (state >> 9
    // as the mantissa of a float in [1, 2), minus 1; then state ^= state << 13, >> 17, << 5):
    //   state 0x12345678 -> 0.0711111, 0x87985aa5 -> 0.5296685, 0x155b24a3 -> 0.0834219,
    //   0x4820f4c4 -> 0.2817528, 0x81b3ac98 -> 0.5066478.
    engine::vm::Random check;
    check.state = 0x12345678u;
    const float expectedFloats[] = {0.0711111f, 0.5296685f, 0.0834219f, 0.2817528f, 0.5066478f};
    for (float f : expectedFloats) EXPECT_NEAR(check.nextFloat(), f, 1e-6f);

    // Weights 1, 2, 3, 4 (running sums 1, 3, 6, 10): the draws times 10 pick 0, 2, 0, 1, 2.
    engine::vm::Random random;
    random.state = 0x12345678u;
    NativeArray<float> weights(std::vector<float>{1, 2, 3, 4}, Allocator::Persistent);
    NativeArray<int32_t> picks(5, Allocator::Persistent);
    QMMathematicsUtility::FillRandomArray(picks, weights, random);
    EXPECT_EQ(picks.toVector(), (std::vector<int32_t>{0, 2, 0, 1, 2}));

    // The generator was copied: the same generator makes the same picks again.
    EXPECT_EQ(random.state, 0x12345678u);
    NativeArray<int32_t> again(5, Allocator::Persistent);
    QMMathematicsUtility::FillRandomArray(again, weights, random);
    EXPECT_EQ(again.toVector(), picks.toVector());

    weights.dispose();
    picks.dispose();
    again.dispose();
}

TEST_F(QMMathematicsUtilityTest, ElementsWithoutAQualifyingIndexKeepTheirValue) {
    engine::vm::Random random;
    random.state = 0x12345678u;
    NativeArray<int32_t> picks(std::vector<int32_t>{7, 7}, Allocator::Persistent);
    NativeArray<float> none(0, Allocator::Persistent);
    QMMathematicsUtility::FillRandomArray(picks, none, random);
    EXPECT_EQ(picks.toVector(), (std::vector<int32_t>{7, 7}));

    // A negative total puts the draw below 0, where the running sum -1 cannot reach it.
    NativeArray<float> negative(std::vector<float>{-1}, Allocator::Persistent);
    QMMathematicsUtility::FillRandomArray(picks, negative, random);
    EXPECT_EQ(picks.toVector(), (std::vector<int32_t>{7, 7}));

    // All-zero weights: the draw is 0 and the first index reaches it.
    NativeArray<float> zeros(std::vector<float>{0, 0}, Allocator::Persistent);
    QMMathematicsUtility::FillRandomArray(picks, zeros, random);
    EXPECT_EQ(picks.toVector(), (std::vector<int32_t>{0, 0}));

    picks.dispose();
    none.dispose();
    negative.dispose();
    zeros.dispose();
}

}  // namespace
