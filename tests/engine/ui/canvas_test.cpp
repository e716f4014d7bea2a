// Canvases in captures of the screen: elements placed by their rect transforms and scaled from the
// reference resolution, drawn in canvas order, and labels in the font (left out, with one error,
// when the font is missing); the overlay's labels over them.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/overlay.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

constexpr Color32 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

class CanvasTest : public testing_support::EngineTest {
protected:
    CanvasTest() {
        Camera& cam = GameObject::create("Main Camera").addComponent<Camera>();
        cam.backgroundColor = Color::black();
        camera = cam;
    }
    // A canvas whose reference is 200 x 100 canvas units; captures are 400 x 200, two pixels a unit.
    static GameObject& canvas(int sortingOrder = 0, Transform* parent = nullptr) {
        GameObject& go = GameObject::create("Canvas");
        if (parent) go.transform().setParent(parent);
        Canvas& c = go.addComponent<Canvas>();
        c.referenceResolution = {200, 100};
        c.sortingOrder = sortingOrder;
        return go;
    }
    // A child placed at a rectangle (canvas units, bottom-left origin) of a parent filling the canvas.
    static GameObject& element(GameObject& parent, Rect at, std::string name = "Element") {
        GameObject& go = GameObject::create(std::move(name));
        go.transform().setParent(&parent.transform());
        RectTransform& r = go.addComponent<RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = at.position();
        r.sizeDelta = at.size();
        return go;
    }
    Ref<Texture2D> capture() { return captureCamera(*camera, 400, 200); }
    // Pixels of the capture in a rectangle (pixels) that are not black.
    static int litIn(const Texture2D& image, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += image.getPixel32(x, y) == kBlack ? 0 : 1;
        return n;
    }
    Ref<Camera> camera;
};

TEST_F(CanvasTest, ARectTransformPlacesItsElementInsideTheParentRectangle) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    const Case cases[] = {
        {"centred by default", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {-40, -75, 100, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -5}, {50, 20}, {-80, 0, 50, 20}},
        {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-90, -75, 200, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-80, -70, 180, 90}},
        {"top band, bottom pivot moved", {0, 1}, {1, 1}, {0.5f, 0}, {0, -30}, {0, 30}, {-90, -5, 200, 30}},
    };
    const Rect parent{-90, -75, 200, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform r;
        r.anchorMin = c.anchorMin, r.anchorMax = c.anchorMax, r.pivot = c.pivot;
        r.anchoredPosition = c.position, r.sizeDelta = c.size;
        EXPECT_EQ(r.rectIn(parent), c.expected);
    }
}

TEST_F(CanvasTest, ACaptureDrawsPanelsSlidersAndButtonsAtTheirPlacesScaledToTheTarget) {
    GameObject& root = canvas();
    element(root, {50, 25, 100, 50}, "Panel").addComponent<Image>().color = Color::red();
    Slider& bar = element(root, {10, 80, 80, 10}, "Bar").addComponent<Slider>();
    bar.setMaxValue(100);
    bar.setValue(25);
    bar.backgroundColor = Color::blue();
    bar.fillColor = Color::green();
    Button& on = element(root, {110, 80, 20, 10}, "On").addComponent<Button>();
    on.color = Color::green();
    Button& off = element(root, {140, 80, 20, 10}, "Off").addComponent<Button>();
    off.interactable = false;
    off.disabledColor = Color::blue();
    element(root, {0, 0, 40, 20}, "Hidden Panel").addComponent<Image>().color = Color::white();
    GameObject::find("Hidden Panel")->setActive(false);
    Image& disabled = element(root, {160, 0, 40, 20}, "Disabled Image").addComponent<Image>();
    disabled.setEnabled(false);
    frames(1);

    const Ref<Texture2D> image = capture();
    ASSERT_TRUE(image);
    // The panel covers pixels 100..300 x 50..150.
    EXPECT_EQ(image->getPixel32(100, 50), kRed);
    EXPECT_EQ(image->getPixel32(299, 149), kRed);
    EXPECT_EQ(image->getPixel32(99, 100), kBlack);
    EXPECT_EQ(image->getPixel32(200, 150), kBlack);
    // The bar spans pixels 20..180; a quarter of it is filled.
    EXPECT_EQ(image->getPixel32(21, 165), kGreen);
    EXPECT_EQ(image->getPixel32(59, 165), kGreen);
    EXPECT_EQ(image->getPixel32(60, 165), kBlue);
    EXPECT_EQ(image->getPixel32(179, 165), kBlue);
    EXPECT_EQ(image->getPixel32(180, 165), kBlack);
    EXPECT_EQ(image->getPixel32(230, 165), kGreen);  // interactable button
    EXPECT_EQ(image->getPixel32(290, 165), kBlue);   // the one that is not
    EXPECT_EQ(litIn(*image, 0, 0, 80, 40), 0);       // the inactive panel
    EXPECT_EQ(litIn(*image, 320, 0, 400, 40), 0);    // the disabled image

    // Bars follow their value.
    bar.setValue(100);
    EXPECT_EQ(capture()->getPixel32(179, 165), kGreen);
}

TEST_F(CanvasTest, CanvasesDrawInSortingOrderAndANestedCanvasInItsOwnTurn) {
    GameObject& front = canvas(2);
    front.addComponent<Image>().color = Color::green();
    GameObject& back = canvas(1);
    back.addComponent<Image>().color = Color::blue();
    GameObject& nested = canvas(3, &front.transform());
    element(nested, {0, 0, 100, 100}).addComponent<Image>().color = Color::red();
    frames(1);
    Ref<Texture2D> image = capture();
    EXPECT_EQ(image->getPixel32(100, 100), kRed);  // the nested canvas draws last, over its parent
    EXPECT_EQ(image->getPixel32(300, 100), kGreen);

    nested.getComponent<Canvas>()->sortingOrder = 0;
    EXPECT_EQ(capture()->getPixel32(100, 100), kGreen);
    front.setActive(false);  // and with it the nested one
    image = capture();
    EXPECT_EQ(image->getPixel32(100, 100), kBlue);
    EXPECT_EQ(image->getPixel32(300, 100), kBlue);
}

TEST_F(CanvasTest, LabelsAndOverlayLabelsShowTheirTextAndAMissingFontLeavesThemOutWithOneError) {
    GameObject& root = canvas();
    element(root, {0, 0, 20, 20}, "Panel").addComponent<Image>().color = Color::red();
    Text& label = element(root, {20, 60, 160, 30}, "Label").addComponent<Text>();
    label.text = "<b>Health</b>";
    label.color = Color::white();
    label.fontSize = 20;
    OverlayStyle style;
    style.textColor = Color::white();
    style.fontSize = 80;
    Overlay::label({1000, 700, 600, 200}, "Overlay", style);  // screen pixels, top-left origin
    frames(1);

    Ref<Texture2D> image = capture();
    // The label's rectangle is pixels 40..360 x 120..180. The overlay's, (1000, 700) to (1600, 900)
    // from the top-left corner of the 1920 x 1080 screen, is pixels 208..333 x 33..70.
    EXPECT_GT(litIn(*image, 40, 120, 360, 180), 100);
    EXPECT_EQ(litIn(*image, 40, 20, 200, 120), 0);
    EXPECT_GT(litIn(*image, 208, 33, 334, 71), 100);
    EXPECT_EQ(litIn(*image, 334, 0, 400, 120), 0);
    EXPECT_EQ(log.count(LogLevel::Error), 0);

    Font::setDefaultPath("/nonexistent/Missing.ttf");
    image = capture();
    EXPECT_EQ(litIn(*image, 40, 120, 360, 180), 0);
    EXPECT_EQ(litIn(*image, 208, 33, 334, 71), 0);
    EXPECT_EQ(image->getPixel32(10, 10), kRed);  // the rest of the interface is drawn
    capture();
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("'/nonexistent/Missing.ttf' cannot be read; text is left out of the picture"));
}

}  // namespace
