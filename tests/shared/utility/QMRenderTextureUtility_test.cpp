// Render-texture capture: the texture, where the temporary camera stands for each direction, and the
// scene's rendered objects hidden during the capture and shown again after it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/mesh/primitives.h"
#include "engine/render/camera.h"
#include "engine/render/primitive_objects.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/script_behaviour.h"
#include "shared/utility/QMRenderTextureUtility.h"
#include "tests/support/engine_test.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Quillmarsh::Shared::Utility::QMEnums;
using Quillmarsh::Shared::Utility::QMRenderTextureUtility;

namespace {

struct Pose {
    Vector3 position, forward;
};
// The recorded poses live outside the recorder because it is destroyed together with the temporary
// camera, before the test reads them.
std::vector<Pose>& poses() {
    static std::vector<Pose> p;
    return p;
}

// On the camera template: the temporary copy notes where it stood when it is destroyed.
class PoseRecorder : public engine::ScriptBehaviour {
    ENGINE_CLASS(PoseRecorder, engine::ScriptBehaviour)
protected:
    void onDestroy() override {
        // The template carries this component too and is destroyed under its own name, so the name
        // check keeps it out of the list.
        if (name() == "BLX Render Texture Camera") poses().push_back({transform().position(), transform().forward()});
    }
};

class QMRenderTextureUtilityTest : public testing_support::EngineTest {
protected:
    // The list is static and outlives each test, so poses from an earlier one have to be dropped
    // first.
    QMRenderTextureUtilityTest() { poses().clear(); }
    // The playing flag is shared by the whole process. Restoring it in the destructor covers a
    // test that ends early on a failed assertion as well.
    ~QMRenderTextureUtilityTest() override { engine::Application::setPlaying(true); }

    GameObject& cameraTemplate = makeCameraTemplate();
    static GameObject& makeCameraTemplate() {
        GameObject& t = GameObject::create("capture camera");
        // A black background makes an empty capture recognisable: the centre pixel is then exactly
        // (0, 0, 0, 255).
        t.addComponent<engine::Camera>().backgroundColor = engine::Color::black();
        t.addComponent<PoseRecorder>();
        return t;
    }
    // The centre pixel of a capture of the unit box at the origin, seen from -Z.
    engine::Color32 centreOfCapture() {
        // Pixel (16, 16) of a 32 pixel capture lies next to the image centre, where an object at
        // the origin appears if it is drawn at all.
        Ref<engine::Texture2D> t = QMRenderTextureUtility::CaptureToTextureAutomatic(
            &cameraTemplate, 32, engine::Bounds({0, 0, 0}, {1, 1, 1}), QMEnums::AxisEnum::ZPlus);
        return t ? t->getPixel32(16, 16) : engine::Color32{};
    }
};

TEST_F(QMRenderTextureUtilityTest, TheCameraStandsBeforeTheBoxAlongTheDirectionAndLooksAtItsCentre) {
    struct Case {
        QMEnums::AxisEnum direction;
        engine::Bounds box;
        Vector3 position, forward;
    };
    // The camera stands back from the box centre, against the view direction, by the longest side
    // of the box. For XPlus the sides are (2, 2, 4), so x = 5 - 4 = 1, although the box is only 2
    // deep along X.
    const Case cases[] = {
        {QMEnums::AxisEnum::YMinus, engine::Bounds({0, 1, 0}, {1, 2, 1}), {0, 3, 0}, {0, -1, 0}},
        {QMEnums::AxisEnum::YPlus, engine::Bounds({0, 1, 0}, {1, 2, 1}), {0, -1, 0}, {0, 1, 0}},
        {QMEnums::AxisEnum::XPlus, engine::Bounds({5, 2, 0}, {2, 2, 4}), {1, 2, 0}, {1, 0, 0}},
        {QMEnums::AxisEnum::ZMinus, engine::Bounds({0, 0, -3}, {1, 1, 1}), {0, 0, -2}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        Ref<engine::Texture2D> t =
            QMRenderTextureUtility::CaptureToTextureAutomatic(&cameraTemplate, 8, c.box, c.direction);
        ASSERT_TRUE(t);
        EXPECT_TRUE(poses().empty());  // while playing the copy goes at the end of the frame
        // The step finishes the frame, which carries out the pending destruction and so makes the
        // recorder write its pose.
        runtime.step();
        ASSERT_EQ(poses().size(), 1u);
        EXPECT_VEC3_NEAR(poses()[0].position, c.position, 1e-5f);
        EXPECT_VEC3_NEAR(poses()[0].forward, c.forward, 1e-5f);
        poses().clear();
    }
    EXPECT_FALSE(GameObject::find("BLX Render Texture Camera"));
}

TEST_F(QMRenderTextureUtilityTest, RenderedObjectsAreHiddenForTheCaptureUnlessHiddenFromTheHierarchy) {
    GameObject& cube = engine::createPrimitive(engine::PrimitiveType::Cube);
    GameObject& inactive = engine::createPrimitive(engine::PrimitiveType::Sphere);
    // An object that was inactive before the capture must stay so; showing everything again
    // afterwards would wrongly switch it on.
    inactive.setActive(false);
    GameObject& child = engine::createPrimitive(engine::PrimitiveType::Sphere);
    // The child is a rendered object in its own right. Its own active flag is checked later, since
    // it could stay switched off unnoticed when only the parent is restored.
    child.transform().setParent(&cube.transform());

    // The cube stands at the origin in front of the camera, so a plain background at the centre
    // proves that it was hidden.
    EXPECT_EQ(centreOfCapture(), (engine::Color32{0, 0, 0, 255}));  // only the background
    EXPECT_TRUE(cube.activeSelf());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(inactive.activeSelf());

    cube.hideFlags = engine::HideFlags::HideInHierarchy;
    EXPECT_NE(centreOfCapture(), (engine::Color32{0, 0, 0, 255}));  // drawn with its child
    // The flags are compared as a whole: adding a second flag makes the cube count as an ordinary
    // object, which is hidden again.
    cube.hideFlags = engine::HideFlags::HideInHierarchy | engine::HideFlags::HideInInspector;
    EXPECT_EQ(centreOfCapture(), (engine::Color32{0, 0, 0, 255}));  // not exactly that one flag
    EXPECT_TRUE(cube.activeSelf());
}

TEST_F(QMRenderTextureUtilityTest, ACaptureLeavesNoTargetBehindAndOutsidePlayTheCopyGoesAtOnce) {
    engine::Camera& camera = cameraTemplate.getComponent<engine::Camera>().operator*();
    Ref<engine::Texture2D> t = QMRenderTextureUtility::CaptureToTexture(camera, 256);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 256);
    EXPECT_EQ(t->height(), 256);
    // Both the camera's target and the globally active render texture must be cleared; otherwise
    // later rendering would keep going into the capture's texture.
    EXPECT_FALSE(camera.targetTexture);
    EXPECT_FALSE(engine::RenderTexture::active());
    // A size of 0 yields a null texture, so callers have to check the result before using it.
    EXPECT_FALSE(QMRenderTextureUtility::CaptureToTexture(camera, 0));

    engine::Application::setPlaying(false);
    QMRenderTextureUtility::CaptureToTextureAutomatic(&cameraTemplate, 8, engine::Bounds({0, 0, 0}, {1, 1, 1}),
                                                      QMEnums::AxisEnum::ZPlus);
    // No frame step has run since the capture, so the recorded pose shows that the copy was
    // destroyed immediately.
    EXPECT_EQ(poses().size(), 1u);
}

}  // namespace
