#pragma once
// Shared test support: a fixture with a fresh runtime and captured log, and float/vector matchers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/runtime/runtime.h"

namespace testing_support {

// Frames of 1/64 s, so that sums of frame times are exact.
inline engine::RuntimeConfig exactFrames() {
    engine::RuntimeConfig c;
    c.frameTime = 1.0f / 64;
    return c;
}

// A runtime for one test, with the log captured (and kept off the console).
class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(engine::RuntimeConfig config = {}) : runtime(config) {}
    engine::LogCapture log;
    engine::Runtime runtime;

    void frames(int n) { runtime.run(n); }
};

inline ::testing::AssertionResult vecNear(const char* ae, const char* be, const char*, engine::Vector3 a,
                                          engine::Vector3 b, float eps) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ae << " = (" << a.x << ", " << a.y << ", " << a.z << ") but " << be
                                         << " = (" << b.x << ", " << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult quatNear(const char* ae, const char* be, const char*, engine::Quaternion a,
                                           engine::Quaternion b, float degrees) {
    const float angle = engine::Quaternion::angle(a, b);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ae << " and " << be << " differ by " << angle << " degrees";
}

// Names of logged messages, for asserting on an event log.
inline std::vector<std::string> texts(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& m : log.messages()) out.push_back(m.text);
    return out;
}

}  // namespace testing_support

#define EXPECT_VEC3_NEAR(a, b, eps) EXPECT_PRED_FORMAT3(::testing_support::vecNear, a, b, eps)
#define ASSERT_VEC3_NEAR(a, b, eps) ASSERT_PRED_FORMAT3(::testing_support::vecNear, a, b, eps)
#define EXPECT_QUAT_NEAR(a, b, deg) EXPECT_PRED_FORMAT3(::testing_support::quatNear, a, b, deg)
