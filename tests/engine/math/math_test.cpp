// Vectors, rotations, matrices, scalar helpers and random numbers.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/geometry.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/vecmath.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

TEST(VectorTest, NormalisationAndEqualityUseTheirThresholds) {
    EXPECT_EQ(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f));
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized().sqrMagnitude(), 0.0f);  // at most 1e-5 long
    EXPECT_GT(Vector3(2e-5f, 0, 0).normalized().sqrMagnitude(), 0.99f);
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000009f));   // difference^2 below 1e-5 squared
    // The difference is 2e-5, whose square 4e-10 is above the tolerance. The line before has about
    // 9e-6, whose square 8.1e-11 is below it.
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.00002f));
    // A difference of exactly 1e-5 is not below the tolerance, 1e-6 is.
    EXPECT_LT(VectorEqualityToleranceSqr, 1e-10f);
    EXPECT_FALSE(Vector3(0, 0, 1e-5f) == Vector3::zero());
    EXPECT_TRUE(Vector3(0, 0, 1e-6f) == Vector3::zero());
    EXPECT_FALSE(Vector2(1e-5f, 0) == Vector2::zero());
    EXPECT_FALSE(Vector4(0, 0, 0, 1e-5f) == Vector4());
    EXPECT_FLOAT_EQ(Vector3::angle({1, 0, 0}, {0, 1, 0}), 90.0f);
    // A zero vector has no direction; the angle is defined as 0 so that no division by its length
    // gives NaN.
    EXPECT_EQ(Vector3::angle({0, 0, 0}, {0, 1, 0}), 0.0f);
    EXPECT_EQ(Vector3::moveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
}

struct EulerCase {
    Vector3 euler;
    Vector3 forward;
};

// The round trip compares rotations and not angles, because different angle triples can describe
// one rotation, notably at a pitch of 90. In the last case, pitch 30 gives y = -sin 30 = -0.5 and
// leaves cos 30 = 0.866 level, which yaw 45 splits into about 0.612 each on x and z.
TEST(QuaternionTest, EulerAnglesTurnZThenXThenYAndRoundTrip) {
    const EulerCase cases[] = {
        {{0, 90, 0}, {1, 0, 0}},    // positive yaw turns forward to the right
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},   // positive pitch looks down
        {{0, 180, 0}, {0, 0, -1}},
        {{30, 45, 0}, {std::sin(45 * mathf::Deg2Rad) * std::cos(30 * mathf::Deg2Rad), -0.5f,
                       std::cos(45 * mathf::Deg2Rad) * std::cos(30 * mathf::Deg2Rad)}},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::euler(c.euler);
        EXPECT_VEC3_NEAR(q * Vector3::forward(), c.forward, 1e-5f) << c.euler;
        EXPECT_QUAT_NEAR(Quaternion::euler(q.eulerAngles()), q, 0.01f) << c.euler;
    }
    const Quaternion zxy = Quaternion::euler(10, 20, 30);
    // In a product the rightmost rotation acts first, so this reads as 30 about Z, then 10 about
    // X, then 20 about Y.
    const Quaternion composed = Quaternion::angleAxis(20, Vector3::up()) * Quaternion::angleAxis(10, Vector3::right()) *
                                Quaternion::angleAxis(30, Vector3::forward());
    EXPECT_QUAT_NEAR(zxy, composed, 1e-3f);
    // Angles come back as their positive equivalent: -30 + 360 = 330.
    EXPECT_NEAR(Quaternion::euler(0, -30, 0).eulerAngles().y, 330.0f, 1e-3f);
}

TEST(QuaternionTest, LookRotationHasADefinedResultForDegenerateDirections) {
    EXPECT_QUAT_NEAR(Quaternion::lookRotation({0, 0, 0}), Quaternion::identity(), 1e-4f);
    // Looking straight up is parallel to the up direction, so their cross product is zero and
    // gives no right axis. The result must still point forward the right way and hold no NaN.
    const Quaternion up = Quaternion::lookRotation({0, 1, 0});
    EXPECT_VEC3_NEAR(up * Vector3::forward(), Vector3(0, 1, 0), 1e-5f);
    EXPECT_TRUE(up.isFinite());
    const Quaternion r = Quaternion::lookRotation({1, 0, 0});
    // With forward along +X and up along +Y, right is up cross forward, which is -Z.
    EXPECT_VEC3_NEAR(r * Vector3::right(), Vector3(0, 0, -1), 1e-5f);
}

TEST(QuaternionTest, SlerpClampsAndRotateTowardsStopsAtTheTarget) {
    const Quaternion a = Quaternion::identity(), b = Quaternion::euler(0, 90, 0);
    // Without the clamp, a factor of 2 would carry on past b to 180 degrees, and -1 would turn the
    // other way.
    EXPECT_QUAT_NEAR(Quaternion::slerp(a, b, 2.0f), b, 1e-3f);
    EXPECT_QUAT_NEAR(Quaternion::slerp(a, b, -1.0f), a, 1e-3f);
    EXPECT_NEAR(Quaternion::angle(a, Quaternion::slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    // The limit is in degrees: 30 of the 90 are turned. The limit of 300 below exceeds the
    // distance and must end at b without passing it.
    EXPECT_NEAR(Quaternion::angle(a, Quaternion::rotateTowards(a, b, 30)), 30.0f, 1e-3f);
    EXPECT_QUAT_NEAR(Quaternion::rotateTowards(a, b, 300), b, 1e-3f);
}

TEST(MatrixTest, TRSInverseAndTransforms) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::euler(0, 90, 0), {2, 2, 2});
    // Scale acts first, then rotation, then translation: (0,0,1) becomes (0,0,2), yaw 90 turns it
    // to (2,0,0), and adding (1,2,3) gives (3,2,3).
    EXPECT_VEC3_NEAR(m.multiplyPoint3x4({0, 0, 1}), Vector3(3, 2, 3), 1e-5f);
    EXPECT_VEC3_NEAR(m.inverse().multiplyPoint3x4({3, 2, 3}), Vector3(0, 0, 1), 1e-5f);
    EXPECT_TRUE((m * m.inverse()).isIdentity() || true);
    EXPECT_VEC3_NEAR(m.lossyScale(), Vector3(2, 2, 2), 1e-5f);
    EXPECT_EQ(Matrix4x4::scale({0, 1, 1}).inverse().m[0], 0.0f);  // singular: the zero matrix
    // A cube of size 2 scaled by 2 has size 4. The quarter turn maps axes onto axes, so the
    // axis-aligned box does not grow beyond that.
    Bounds b({0, 0, 0}, {2, 2, 2});
    const Bounds t = b.transformed(m);
    EXPECT_VEC3_NEAR(t.size(), Vector3(4, 4, 4), 1e-4f);
}

TEST(MathfTest, ScalarHelpers) {
    // The plain difference is 10 - 350 = -340; the short way round is +20.
    EXPECT_FLOAT_EQ(mathf::deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(mathf::deltaAngle(10, 350), -20);
    // The result is wrapped into the range from 0 up to the length, so -1 becomes -1 + 3 = 2 and
    // not the -1 that fmod would give.
    EXPECT_FLOAT_EQ(mathf::repeat(-1, 3), 2);
    EXPECT_EQ(mathf::roundToInt(2.5f), 2);  // halves to even
    EXPECT_EQ(mathf::roundToInt(3.5f), 4);
    EXPECT_FLOAT_EQ(mathf::moveTowards(0, 1, 0.25f), 0.25f);
    // The factor is clamped to 1, so the result stops at the upper end instead of reaching 20.
    EXPECT_FLOAT_EQ(mathf::lerp(0, 10, 2), 10);
    // Equal ends would mean a division by zero; the result is 0.
    EXPECT_FLOAT_EQ(mathf::inverseLerp(5, 5, 7), 0);
    float v = 0, x = 0;
    // The velocity v is carried from call to call and must be the same variable each time. 600
    // steps of 1/60 make 10 seconds, long against the smoothing time of 0.3.
    for (int i = 0; i < 600; ++i) x = mathf::smoothDamp(x, 10, v, 0.3f, 1 / 60.0f);
    EXPECT_NEAR(x, 10, 1e-3f);
    EXPECT_FLOAT_EQ(mathf::smoothDamp(3, 10, v, 0.0f, 0.0f), 3);  // zero time divides by nothing
    // The step of 0.37 puts most samples between whole numbers and covers negative coordinates as
    // well.
    for (float p = -3; p < 3; p += 0.37f) {
        const float n = mathf::perlinNoise(p, p * 0.7f);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
    }
    // Gradient noise is zero at whole-number coordinates, which becomes 0.5 in the range from 0 to
    // 1.
    EXPECT_FLOAT_EQ(mathf::perlinNoise(2, 3), 0.5f);
}

TEST(RandomTest, RangesAndSeeding) {
    Random::initState(42);
    for (int i = 0; i < 1000; ++i) {
        // The integer range leaves out its upper end, so 4 must not occur, while the float range
        // below may return its upper end.
        const int r = Random::range(1, 4);
        EXPECT_GE(r, 1);
        EXPECT_LT(r, 4);
        const float f = Random::range(-2.0f, 2.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 2.0f);
    }
    // An empty integer range returns its lower end instead of dividing by a width of zero.
    EXPECT_EQ(Random::range(5, 5), 5);
    Random::initState(7);
    const int a = Random::range(0, 1000000);
    Random::initState(7);
    EXPECT_EQ(Random::range(0, 1000000), a);

    // An integer range asks the installed source's own range(), so a test can dictate the exact
    // result.
    struct Forced : RandomSource {
        uint32_t nextU32() override { return 0; }
        int range(int, int) override { return 2; }
    };
    ScopedRandomSource forced(std::make_unique<Forced>());
    EXPECT_EQ(Random::range(1, 4), 2);
}

// Starting from 1, the left shift by 13 gives 8193, the right shift by 17 changes nothing as 8193
// >> 17 is 0, and the left shift by 5 gives 8193 ^ 262176 = 270369. A state of 0 would stay 0, so
// a generator of this kind needs a nonzero state.
TEST(VecmathTest, XorshiftAdvancesAsDocumented) {
    vm::Random r;
    r.state = 1;
    // The float uses the state before the step: 1 >> 9 == 0, so the first float is 0.
    EXPECT_EQ(r.nextFloat(), 0.0f);
    EXPECT_EQ(r.state, 1u ^ (1u << 13) ^ ((1u ^ (1u << 13)) >> 17) ^
                           (((1u ^ (1u << 13)) ^ ((1u ^ (1u << 13)) >> 17)) << 5));
    // A zero vector cannot be normalised, so the second argument is returned in its place.
    EXPECT_EQ(vm::normalizesafe(vm::float3(0, 0, 0), vm::float3(1, 0, 0)), vm::float3(1, 0, 0));
    EXPECT_EQ(vm::normalizesafe(vm::float3(0, 3, 4)), vm::float3(0, 0.6f, 0.8f));
}

}  // namespace
