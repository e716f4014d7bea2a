// Camera rays and projections.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

using CameraTest = testing_support::EngineTest;

// Checks that the camera's screen and world conversions agree with its transform and with each
// other. The ray through the screen centre is compared with forward, then a world point is
// projected, unprojected and hit by a ray through its own pixel.
TEST_F(CameraTest, ARayThroughTheScreenCentrePointsAlongTheCameraForward) {
    auto& go = GameObject::create("cam");
    go.setTag("MainCamera");
    go.transform().setPosition({1, 2, 3});
    go.transform().setRotation(Quaternion::euler(20, 70, 0));
    auto& cam = go.addComponent<Camera>();
    const Ray ray = cam.screenPointToRay({Screen::width() * 0.5f, Screen::height() * 0.5f, 0});
    EXPECT_VEC3_NEAR(ray.direction, go.transform().forward(), 1e-5f);
    EXPECT_EQ(Camera::main().get(), &cam);

    const Vector3 p = go.transform().position() + go.transform().forward() * 10 + go.transform().right() * 2;
    const Vector3 s = cam.worldToScreenPoint(p);
    // Depth is measured along forward, so it is 10, not the straight distance sqrt(104) to the
    // point.
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
    EXPECT_GT(s.x, Screen::width() * 0.5f);
    EXPECT_VEC3_NEAR(cam.screenToWorldPoint(s), p, 1e-3f);
    const Ray through = cam.screenPointToRay(s);
    EXPECT_VEC3_NEAR(through.direction, (p - go.transform().position()).normalized(), 1e-4f);
}

TEST_F(CameraTest, MainIsNullWithoutATaggedEnabledCamera) {
    auto& go = GameObject::create("cam");
    auto& cam = go.addComponent<Camera>();
    EXPECT_FALSE(Camera::main());
    go.setTag("MainCamera");
    // The tag is now right, so being disabled is the one reason left for null.
    cam.setEnabled(false);
    EXPECT_FALSE(Camera::main());
}

}  // namespace
