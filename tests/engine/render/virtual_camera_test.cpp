// The virtual-camera rig: framing, aiming and switching by activation.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/virtual_camera.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Places virtual cameras on rig objects, runs a frame and checks the pose that the main camera has
// taken on. The tests move the rigs and their targets and leave the main camera's transform alone,
// so what they read from it is the work of the live rig. Rigs are applied as frames run, which is
// why frames(1) stands between a change and its checks.
class VirtualCameraTest : public testing_support::EngineTest {
protected:
    Camera& mainCamera() {
        auto& go = GameObject::create("Main Camera");
        go.setTag("MainCamera");
        return go.addComponent<Camera>();
    }
    // The ray through the middle of the screen runs along the view direction, so it checks the aim
    // through the projection and not just the stored rotation.
    Ray centreRay(const Camera& cam) {
        return cam.screenPointToRay({Screen::width() * 0.5f, Screen::height() * 0.5f, 0});
    }
};

TEST_F(VirtualCameraTest, FollowCameraFramesItsTargetAtTheFramingDistance) {
    Camera& cam = mainCamera();
    auto& player = GameObject::create("player");
    player.transform().setPosition({5, 0, 5});
    auto& rig = GameObject::create("TPC_Camera");
    rig.transform().setRotation(Quaternion::euler(20, 45, 0));
    auto& follow = rig.addComponent<FollowCamera>();
    follow.follow = Ref<Transform>(player.transform());
    frames(1);
    const Vector3 forward = rig.transform().forward();
    // The test sets no distance, so 3 is the default: the camera sits that far behind the target
    // along the rig's own forward.
    EXPECT_VEC3_NEAR(cam.transform().position(), Vector3(5, 0, 5) - forward * 3.0f, 1e-4f);
    EXPECT_QUAT_NEAR(cam.transform().rotation(), rig.transform().rotation(), 1e-3f);
    EXPECT_VEC3_NEAR(centreRay(cam).direction, forward, 1e-5f);

    follow.cameraDistance = 1.5f;
    player.transform().setPosition({0, 1, 0});
    frames(1);
    EXPECT_VEC3_NEAR(cam.transform().position(), Vector3(0, 1, 0) - forward * 1.5f, 1e-4f);
}

TEST_F(VirtualCameraTest, DeactivatingTheLiveCameraHandsTheViewToTheNextOne) {
    Camera& cam = mainCamera();
    auto& player = GameObject::create("player");
    auto& target = GameObject::create("target");
    target.transform().setPosition({4, 1, 10});

    auto& lookObject = GameObject::create("LookAt_Camera");
    lookObject.transform().setPosition({0, 2, -2});
    auto& look = lookObject.addComponent<LookAtCamera>();
    look.lookAt = Ref<Transform>(target.transform());
    auto& followObject = GameObject::create("TPC_Camera");
    auto& follow = followObject.addComponent<FollowCamera>();
    follow.follow = Ref<Transform>(player.transform());

    frames(1);
    EXPECT_TRUE(follow.isLive());  // same priority, enabled last
    // The player is at the origin and the rig is unrotated, so (0, 0, 0) - (0, 0, 1) * 3 gives (0,
    // 0, -3).
    EXPECT_VEC3_NEAR(cam.transform().position(), Vector3(0, 0, -3), 1e-4f);

    followObject.setActive(false);
    frames(1);
    EXPECT_TRUE(look.isLive());
    EXPECT_VEC3_NEAR(cam.transform().position(), Vector3(0, 2, -2), 1e-4f);
    EXPECT_VEC3_NEAR(centreRay(cam).direction, (Vector3(4, 1, 10) - Vector3(0, 2, -2)).normalized(), 1e-5f);

    followObject.setActive(true);
    frames(1);
    // Among equal priorities the latest enabled wins, so reactivation is enough to take the view
    // back.
    EXPECT_EQ(VirtualCamera::live().get(), &follow);
    EXPECT_VEC3_NEAR(cam.transform().position(), Vector3(0, 0, -3), 1e-4f);

    look.priority = 11;  // a higher priority wins whatever the order
    frames(1);
    EXPECT_TRUE(look.isLive());
    lookObject.setActive(false);
    followObject.setActive(false);
    frames(1);
    EXPECT_FALSE(VirtualCamera::live());
    EXPECT_VEC3_NEAR(cam.transform().position(), Vector3(0, 2, -2), 1e-4f);  // stays where it was
}

}  // namespace
