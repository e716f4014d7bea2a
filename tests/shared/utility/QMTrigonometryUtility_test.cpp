// Plane trigonometry: clockwise angles, turns, snapping, crossings, sides and distances.

#include <gtest/gtest.h>

#include <cmath>

#include "shared/utility/QMTrigonometryUtility.h"
#include "tests/support/engine_test.h"

using Quillmarsh::Shared::Utility::QMTrigonometryUtility;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265f;

#define EXPECT_VEC2_NEAR(a, b, eps) EXPECT_VEC3_NEAR(Vector3(a), Vector3(b), eps)

TEST(QMTrigonometryUtilityTest, AnglesArePositiveClockwise) {
    struct Case {
        Vector2 from, to;
        float angle, clockwise;
    };
    // The signed angle treats a counter-clockwise turn as negative, while the clockwise form adds
    // a full turn to negatives: (1, 0) to (0, 1) gives -pi/2, and -pi/2 + 2 pi is 3 pi/2.
    const Case cases[] = {
        {{1, 0}, {0, 1}, -kPi / 2, 3 * kPi / 2},
        {{1, 0}, {0, -1}, kPi / 2, kPi / 2},
        {{1, 0}, {1, 0}, 0, 0},
        {{0, 2}, {3, 0}, kPi / 2, kPi / 2},
        {{1, 0}, {1, 1}, -kPi / 4, 7 * kPi / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        EXPECT_NEAR(QMTrigonometryUtility::Angle(c.from, c.to), c.angle, 1e-6f);
        EXPECT_NEAR(QMTrigonometryUtility::AngleClockwise(c.from, c.to), c.clockwise, 1e-6f);
        // The plane's y becomes z here, and the unequal heights 7 and -3 would shift the angle if
        // the XZ forms read them.
        const Vector3 a(c.from.x, 7, c.from.y), b(c.to.x, -3, c.to.y);
        EXPECT_NEAR(QMTrigonometryUtility::AngleXZ(a, b), c.angle, 1e-6f);
        EXPECT_NEAR(QMTrigonometryUtility::AngleClockwiseXZ(a, b), c.clockwise, 1e-6f);
    }
    // EXPECT_NEAR cannot tell -0 from +0, so the sign bit is checked separately for equal
    // directions.
    EXPECT_FALSE(std::signbit(QMTrigonometryUtility::AngleClockwise({1, 0}, {1, 0})));
}

TEST(QMTrigonometryUtilityTest, TurnsAreClockwiseAndKeepHeight) {
    EXPECT_VEC2_NEAR(QMTrigonometryUtility::RotateTangent({1, 0}, kPi / 2), Vector2(0, -1), 1e-6f);
    EXPECT_VEC2_NEAR(QMTrigonometryUtility::RotateTangent({0, 2}, kPi / 2), Vector2(2, 0), 1e-6f);
    EXPECT_VEC3_NEAR(QMTrigonometryUtility::RotateTangentXZ({1, 5, 0}, kPi / 2), Vector3(0, 5, -1), 1e-6f);
    // The exact quarter turn maps (x, y) to (y, -x) without sine or cosine, so (1, 2) becomes (2,
    // -1) with no rounding and a tolerance of 0 is enough.
    EXPECT_VEC2_NEAR(QMTrigonometryUtility::RotateTangent90Clockwise({1, 2}), Vector2(2, -1), 0);
    EXPECT_VEC3_NEAR(QMTrigonometryUtility::RotateTangent90ClockwiseXZ({1, 3, 2}), Vector3(2, 3, -1), 0);
}

TEST(QMTrigonometryUtilityTest, SnappingRoundsHalfStepsToTheEvenMultiple) {
    // The fix direction lies a quarter turn clockwise of the snapped one.
    const Vector2 snap(2, 0), fix(0, -1);
    // This is +pi/2, because going from (2, 0) to (0, -1) is a clockwise quarter turn.
    const float a = QMTrigonometryUtility::Angle(snap, fix);
    struct Case {
        float ratio;  // a / radian
        float expectedCcwDegrees;
    };
    // 1.5 rounds to 2: snap turned by a - 2 step; 2.5 also rounds to 2; 0.5 rounds to 0.
    const Case cases[] = {{1.5f, 30.0f}, {2.5f, -18.0f}, {0.5f, -90.0f}};
    // With ratio 1.5 the step is 60 degrees; two steps make 120, and 90 - 120 is 30 degrees
    // counter-clockwise. With 2.5 the step is 36, and 90 - 72 leaves 18 clockwise. With 0.5
    // nothing is subtracted, so the tangent turns the full 90 onto the fix direction.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        const float radian = a / c.ratio;
        // The tie must survive float division exactly; a quotient slightly off 1.5 would round to
        // its nearest neighbour and no longer test the half-step rule.
        ASSERT_EQ(a / radian, c.ratio);
        const float rad = c.expectedCcwDegrees * kPi / 180.0f;
        // The result keeps the length 2 of the snapped tangent; the fix tangent, of length 1,
        // supplies a direction alone.
        EXPECT_VEC2_NEAR(QMTrigonometryUtility::SnapTangent(snap, fix, radian),
                         Vector2(2 * std::cos(rad), 2 * std::sin(rad)), 1e-5f);
        EXPECT_VEC3_NEAR(QMTrigonometryUtility::SnapTangentXZ({snap.x, 4, snap.y}, {fix.x, -1, fix.y}, radian),
                         Vector3(2 * std::cos(rad), 4, 2 * std::sin(rad)), 1e-5f);
    }
}

TEST(QMTrigonometryUtilityTest, LinesCrossOrFallBackToTheMidpoint) {
    // Arguments alternate point and direction. (1, 0) and (2, 0) are parallel, so there is no
    // single crossing and the result lies halfway between the points (0, 0) and (0, 5).
    EXPECT_VEC2_NEAR(QMTrigonometryUtility::IntersectionPoint({0, 0}, {1, 0}, {0, 5}, {2, 0}), Vector2(0, 2.5f), 0);
    // The second line stays at x = 2, which the first reaches after two steps of (1, 1).
    EXPECT_VEC2_NEAR(QMTrigonometryUtility::IntersectionPoint({0, 0}, {1, 1}, {2, 0}, {0, 1}), Vector2(2, 2), 1e-6f);
    // The height 9 comes from the first point; the second point's -4 plays no part.
    EXPECT_VEC3_NEAR(QMTrigonometryUtility::IntersectionPointXZ({0, 9, 0}, {1, 0, 1}, {2, -4, 0}, {0, 0, 1}),
                     Vector3(2, 9, 2), 1e-6f);
}

TEST(QMTrigonometryUtilityTest, SlopeIsTheRisingAngle) {
    // A purely vertical step has no horizontal run, and the expected result is then 0 rather than
    // a right angle.
    EXPECT_EQ(QMTrigonometryUtility::Slope({1, 0, 1}, {1, 5, 1}), 0.0f);
    // The run is measured on the ground: sqrt(3 * 3 + 4 * 4) = 5, equal to the rise of 5, hence 45
    // degrees.
    EXPECT_NEAR(QMTrigonometryUtility::Slope({0, 0, 0}, {3, 5, 4}), kPi / 4, 1e-6f);
    EXPECT_NEAR(QMTrigonometryUtility::Slope({0, 0, 0}, {0, -1, 1}), -kPi / 4, 1e-6f);
}

TEST(QMTrigonometryUtilityTest, TangentsAreOrientedTowardsTheFixPoint) {
    // The arguments are fix point, position, tangent. The direction to the fix point is (-5, 0),
    // its dot product with (1, 1) is -5, and a negative product flips the tangent.
    EXPECT_VEC2_NEAR(QMTrigonometryUtility::DirectionalTangentToPoint(Vector2(-5, 0), Vector2(0, 0), Vector2(1, 1)),
                     Vector2(-1, -1), 0);
    EXPECT_VEC2_NEAR(QMTrigonometryUtility::DirectionalTangentToPoint(Vector2(5, 0), Vector2(0, 0), Vector2(1, 1)),
                     Vector2(1, 1), 0);
    // The XZ form negates the height too.
    EXPECT_VEC3_NEAR(QMTrigonometryUtility::DirectionalTangentToPointXZ({-5, 0, 0}, {0, 0, 0}, {1, 2, 1}),
                     Vector3(-1, -2, -1), 0);
    using engine::vm::float3;
    EXPECT_EQ(QMTrigonometryUtility::DirectionalTangentToPoint(float3(0, -3, 0), float3(0, 0, 0), float3(0, 1, 0)),
              float3(0, -1, 0));
    // A fix point on the position gives a zero direction: the tangent stays.
    EXPECT_EQ(QMTrigonometryUtility::DirectionalTangentToPoint(float3(1, 1, 1), float3(1, 1, 1), float3(0, 1, 0)),
              float3(0, 1, 0));

    // (1, 0) has two perpendiculars, (0, 1) and (0, -1); the one on the fix point's side is
    // expected.
    EXPECT_VEC2_NEAR(QMTrigonometryUtility::PerpendicularTangentToPoint(Vector2(0, 5), Vector2(0, 0), Vector2(1, 0)),
                     Vector2(0, 1), 0);
    EXPECT_VEC2_NEAR(QMTrigonometryUtility::PerpendicularTangentToPoint(Vector2(0, -5), Vector2(0, 0), Vector2(1, 0)),
                     Vector2(0, -1), 0);
    // Here the height 3 is kept for both sides, unlike in the directional XZ form above.
    EXPECT_VEC3_NEAR(QMTrigonometryUtility::PerpendicularTangentToPointXZ({0, 0, 5}, {0, 0, 0}, {1, 3, 0}),
                     Vector3(0, 3, 1), 0);
    EXPECT_VEC3_NEAR(QMTrigonometryUtility::PerpendicularTangentToPointXZ({0, 0, -5}, {0, 0, 0}, {1, 3, 0}),
                     Vector3(0, 3, -1), 0);
}

TEST(QMTrigonometryUtilityTest, DistancesAlongTheGroundAndAlongATangent) {
    EXPECT_FLOAT_EQ(QMTrigonometryUtility::DistanceXZ({0, 100, 0}, {3, -100, 4}), 5.0f);
    // The tangent is the middle argument and is normalized first: the way from (1, 1) to (5, -2)
    // is (4, -3), which along (0, 1) measures -3, whatever the tangent's length of 10.
    EXPECT_FLOAT_EQ(QMTrigonometryUtility::DirectionalDistance({1, 1}, {0, 10}, {5, -2}), -3.0f);
    // A zero tangent gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(QMTrigonometryUtility::DirectionalDistance({1, 1}, {0, 0}, {5, -2}), 0.0f);
    // Ignoring the tangent's height 9 leaves (1, 0) on the ground, so of the offset (3, 6) the 3
    // counts.
    EXPECT_FLOAT_EQ(QMTrigonometryUtility::DirectionalDistanceXZ({1, 0, 1}, {2, 9, 0}, {4, 3, 7}), 3.0f);
}

TEST(QMTrigonometryUtilityTest, SameDirectionNeedsAStrictlyPositiveDotProduct) {
    EXPECT_FALSE(QMTrigonometryUtility::IsSameDirection(Vector3(1, 0, 0), Vector3(0, 1, 0)));
    // A zero vector shares a direction with nothing, since its dot product is 0.
    EXPECT_FALSE(QMTrigonometryUtility::IsSameDirection(Vector3(0, 0, 0), Vector3(0, 1, 0)));
    EXPECT_TRUE(QMTrigonometryUtility::IsSameDirection(Vector3(1, 1, 0), Vector3(0, 1, 0)));
    EXPECT_FALSE(QMTrigonometryUtility::IsSameDirection(Vector2(1, 0), Vector2(-1, 0.1f)));
    EXPECT_TRUE(QMTrigonometryUtility::IsSameDirection(Vector2(1, 0), Vector2(0.1f, -5)));
    // The heights alone would add 25 to the product; on the ground it is 0, so the answer is no.
    EXPECT_FALSE(QMTrigonometryUtility::IsSameDirectionXZ(Vector3(1, 5, 0), Vector3(0, 5, 1)));
    // The reverse case: the heights would add -25, but the ground product is 1.
    EXPECT_TRUE(QMTrigonometryUtility::IsSameDirectionXZ(Vector3(1, -5, 0), Vector3(1, 5, 1)));
}

}  // namespace
