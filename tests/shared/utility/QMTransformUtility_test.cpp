// Turning a transform about a pivot.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "shared/utility/QMTransformUtility.h"
#include "tests/support/engine_test.h"

using Quillmarsh::Shared::Utility::QMTransformUtility;
using engine::Quaternion;
using engine::Vector3;

namespace {

class QMTransformUtilityTest : public testing_support::EngineTest {};

TEST_F(QMTransformUtilityTest, RotationAboutAPivotMovesAndTurnsTheObject) {
    engine::Transform& t = engine::GameObject::create("turned").transform();
    t.setPosition({3, 1, 0});
    t.setRotation(Quaternion::euler(0, 0, 30));
    const Quaternion turn = Quaternion::euler(0, 90, 0);

    // The offset from the pivot is turned and then added back: (3, 1, 0) minus (1, 0, 0) is (2, 1,
    // 0), a yaw of 90 degrees makes it (0, 1, -2), and the pivot brings it to (1, 1, -2).
    QMTransformUtility::RotateAroundPivot(t, Vector3(1, 0, 0), turn);
    EXPECT_VEC3_NEAR(t.position(), Vector3(1, 1, -2), 1e-5f);
    // The turn multiplies from the left, so it acts in the pivot's space after the object's own 30
    // degree roll.
    EXPECT_QUAT_NEAR(t.rotation(), turn * Quaternion::euler(0, 0, 30), 0.01f);

    // The Euler form in degrees does the same.
    QMTransformUtility::RotateAroundPivot(t, Vector3(1, 0, 0), Vector3(0, -90, 0));
    EXPECT_VEC3_NEAR(t.position(), Vector3(3, 1, 0), 1e-5f);
    EXPECT_QUAT_NEAR(t.rotation(), Quaternion::euler(0, 0, 30), 0.01f);
}

}  // namespace
