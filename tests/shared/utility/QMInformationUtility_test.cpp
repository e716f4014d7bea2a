// Information helpers and marker objects: time text, pipeline, engine version, spheres and quads.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/runtime/runtime.h"
#include "shared/utility/QMInformationUtility.h"
#include "tests/support/engine_test.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Quillmarsh::Shared::Utility::QMEnums;
using Quillmarsh::Shared::Utility::QMInformationUtility;

namespace {

// Checks the helpers that report on the running engine and those that place marker objects in a
// scene. The first test looks only at returned text and values. The others create spheres and
// quads and read back their names, transforms and parents. Spheres share one parent object, which
// is how a single call can later remove them together, and the removal is checked after one
// runtime step.
class QMInformationUtilityTest : public testing_support::EngineTest {};

TEST_F(QMInformationUtilityTest, TimeTextPipelineAndVersionYear) {
    EXPECT_TRUE(std::regex_match(QMInformationUtility::GetTimeString(), std::regex(R"(\d\d:\d\d:\d\d\.\d\d\d)")));
    EXPECT_EQ(QMInformationUtility::GetRenderPipeline(), QMEnums::RenderPipelineEnum::BuiltIn);
    // The text before the version's first point.
    const std::string version = engine::Application::engineVersion();
    // With no point in the version, find gives npos and substr returns the whole text, so the
    // comparison still holds.
    EXPECT_EQ(QMInformationUtility::GetEngineVersionYear(), version.substr(0, version.find('.')));
}

TEST_F(QMInformationUtilityTest, SpheresGatherUnderOneParentWithTheirCollidersOff) {
    Ref<GameObject> sphere = QMInformationUtility::CreateSphere(Vector3(1, 2, 3), 2.0f);
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->name(), "Sphere");
    EXPECT_VEC3_NEAR(sphere->transform().position(), Vector3(1, 2, 3), 1e-6f);
    EXPECT_VEC3_NEAR(sphere->transform().lossyScale(), Vector3(2, 2, 2), 1e-6f);
    ASSERT_TRUE(sphere->transform().parent());
    EXPECT_EQ(sphere->transform().parent()->name(), "SphereParent");
    // A sphere without a collider passes too; one that has a collider must have it switched off.
    if (Ref<engine::Collider> collider = sphere->getComponent<engine::Collider>()) {
        EXPECT_FALSE(collider->enabled());
    }

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // A position that can't be used still yields a sphere, and its name tells what was wrong.
    EXPECT_EQ(QMInformationUtility::CreateSphere(Vector3(nan, 1, 2), 1.0f)->name(), "Position IsNAN");
    Ref<GameObject> infinite = QMInformationUtility::CreateSphere(Vector3(inf, 0, 0), 1.0f);
    EXPECT_EQ(infinite->name(), "Position IsInfinity");
    // The tolerance is 0: an infinite position must be replaced by exactly the origin.
    EXPECT_VEC3_NEAR(infinite->transform().position(), Vector3::zero(), 0);
    // Counts the ordinary sphere, the NaN one and the infinite one.
    EXPECT_EQ(sphere->transform().parent()->childCount(), 3);  // one parent for all

    QMInformationUtility::RemoveSpheres();
    // The step lets the removal take effect before the checks; the reference then tests false
    // although the variable was never reset.
    runtime.step();
    EXPECT_FALSE(sphere);
    EXPECT_FALSE(GameObject::find("SphereParent"));
}

TEST_F(QMInformationUtilityTest, BoundsSpheresMarkTheCentreAndTheCornersInOrder) {
    const std::vector<Ref<GameObject>> spheres =
        QMInformationUtility::CreateSphereBounds(engine::Bounds({0, 0, 0}, {2, 4, 6}), "box");
    // One centre and eight corners. It stops the test on failure, since the lines below index up
    // to 8.
    ASSERT_EQ(spheres.size(), 9u);
    EXPECT_EQ(spheres[0]->name(), "Center _box");
    EXPECT_EQ(spheres[1]->name(), "0_box");
    EXPECT_EQ(spheres[8]->name(), "7_box");
    // The size (2, 4, 6) gives half extents of 1, 2 and 3. Corner n sits at index n + 1, and x
    // changes sign fastest, then y, then z: corner 0 is (-1, -2, -3), corner 1 flips x, corner 2
    // flips y alone and corner 7 has all three positive.
    EXPECT_VEC3_NEAR(spheres[1]->transform().position(), Vector3(-1, -2, -3), 1e-6f);
    EXPECT_VEC3_NEAR(spheres[2]->transform().position(), Vector3(1, -2, -3), 1e-6f);
    EXPECT_VEC3_NEAR(spheres[3]->transform().position(), Vector3(-1, 2, -3), 1e-6f);
    EXPECT_VEC3_NEAR(spheres[8]->transform().position(), Vector3(1, 2, 3), 1e-6f);
    // No size was passed, so this is the default marker scale.
    EXPECT_VEC3_NEAR(spheres[0]->transform().lossyScale(), Vector3(0.1f, 0.1f, 0.1f), 1e-6f);
}

TEST_F(QMInformationUtilityTest, AQuadFacesAlongTheNormal) {
    // The first vector is the position and the second the normal, which the quad's forward axis
    // must match.
    Ref<GameObject> quad = QMInformationUtility::CreateQuad(Vector3(0, 1, 0), Vector3(1, 0, 0));
    EXPECT_VEC3_NEAR(quad->transform().position(), Vector3(0, 1, 0), 1e-6f);
    EXPECT_VEC3_NEAR(quad->transform().forward(), Vector3(1, 0, 0), 1e-6f);
}

}  // namespace
