// User-interface components: sliders, rich text, images and buttons pressed by scripted input.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_timeline.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_scripts.h"

using namespace engine;

namespace {

// Tests sliders, rich text, images and buttons, first on components built in code and then on a
// menu scene loaded from the test data folder. This configuration makes that folder the asset
// root, and the fixture hands it to the engine base so that scene paths can be relative. Click
// tests advance the runtime one step at a time, since scripted input takes effect during a step,
// and watch a helper script that counts the presses it receives.
engine::RuntimeConfig testConfig() {
    engine::RuntimeConfig c;
    c.assetRoot = GAME_TESTDATA_DIR;
    return c;
}

class UiTest : public testing_support::EngineTest {
protected:
    UiTest() : EngineTest(testConfig()) {}
};

TEST_F(UiTest, ASliderKeepsItsValueInsideItsRange) {
    struct Case {
        const char* what;
        float min, max;
        bool whole;
        float set;
        float expected;
    };
    const Case cases[] = {
        {"inside", 0, 10, false, 2.5f, 2.5f},
        {"above", 0, 10, false, 12, 10},
        {"below", 0, 10, false, -3, 0},
        {"whole numbers round", 0, 10, true, 2.5f, 2},  // halves to even
        {"whole numbers round up", 0, 10, true, 2.7f, 3},
        {"reversed range", 10, 0, false, 12, 10},
        {"empty range", 5, 5, false, 1, 5},
        {"not a number is ignored", 0, 10, false, std::nanf(""), 4},
    };
    auto& go = GameObject::create("Bar");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new slider for each case keeps one case's range from affecting the next.
        auto& s = go.addComponent<Slider>();
        s.setMinValue(c.min);
        s.setMaxValue(c.max);
        s.setWholeNumbers(c.whole);
        // Gives the slider a known earlier value: the case that is not a number must leave this 4
        // in place, and in the empty range it is already clamped to 5.
        s.setValue(4);
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expected);
    }

    // Changing the range clamps the value again; whole numbers round the range too.
    auto& s = go.addComponent<Slider>();
    s.setMaxValue(200);
    s.setValue(150);
    s.setMaxValue(100);
    EXPECT_EQ(s.value(), 100);
    s.setMinValue(120);
    s.setValue(130);
    EXPECT_EQ(s.value(), 120);  // the range is now [100, 120], given the wrong way round
    // The range becomes [0, 100], so the normalized 0.255 below maps to 25.5.
    s.setMinValue(0);
    s.setNormalizedValue(0.255f);
    EXPECT_FLOAT_EQ(s.value(), 25.5f);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.255f);
    s.setMaxValue(100.6f);
    // Turning on whole numbers rounds what is already stored: the maximum goes from 100.6 to 101
    // and the value from 25.5 to 26, the even neighbour, just as 2.5 went to 2 above.
    s.setWholeNumbers(true);
    EXPECT_EQ(s.maxValue(), 101);
    EXPECT_EQ(s.value(), 26);
}

TEST_F(UiTest, ComponentsLoadFromASceneWithTheirValuesKeptInRange) {
    ASSERT_TRUE(SceneManager::openScene("engine/ui/menu_scene.json").isValid());
    Ref<Slider> health = GameObject::find("Health")->getComponent<Slider>();
    EXPECT_EQ(health->maxValue(), 150);
    EXPECT_EQ(health->value(), 150);

    Ref<Image> icon = GameObject::find("Icon")->getComponent<Image>();
    ASSERT_TRUE(icon->sprite);
    EXPECT_EQ(icon->sprite->name(), "Medkit");

    Ref<Text> progress = GameObject::find("Progress")->getComponent<Text>();
    EXPECT_EQ(progress->displayedText(), "50%");
    // Turning rich text off shows the stored text with its tags, so displaying it never altered
    // the source.
    progress->richText = false;
    EXPECT_EQ(progress->displayedText(), "<b>50</b>%");
    // Only recognised tags are removed. A loose "<" and the "<u>" tag stay as ordinary text.
    EXPECT_EQ(stripRichText("<color=#ff0000>red</color> <size=20>big</size> <i>a</i> < b <u>"), "red big a < b <u>");
}

TEST_F(UiTest, ScriptedClicksPressOnlyActiveInteractableButtons) {
    ASSERT_TRUE(SceneManager::openScene("engine/ui/menu_scene.json").isValid());
    Ref<testing_support::Helper> helper = findObjectOfType<testing_support::Helper>();
    // The timeline is loaded by its full path, unlike the scene, which is given relative to the
    // asset root.
    Input::setSource(InputTimeline::load(std::string(GAME_TESTDATA_DIR) + "/engine/ui/click_input.json"));

    runtime.step();
    EXPECT_EQ(helper->pings, 1);
    runtime.step();  // "Locked" is not interactable
    EXPECT_EQ(helper->pings, 1);
    EXPECT_TRUE(log.contains("met a button that is not interactable"));
    runtime.step();  // "Resume" sits on a hidden panel
    EXPECT_EQ(helper->pings, 1);
    EXPECT_TRUE(log.contains("the click on 'Resume' reached no active button"));
    EXPECT_TRUE(log.contains("the click on 'Nowhere' reached no active button"));

    // Shown, the panel's button takes clicks by name or by path.
    GameObject::find("Canvas")->transform().find("Pause Screen")->gameObject().setActive(true);
    // The click is only queued here; the button is pressed in the next step.
    Input::driver().click("Canvas/Pause Screen/Resume");
    runtime.step();
    EXPECT_EQ(helper->pings, 2);
    EXPECT_EQ(helper->lastArg, 7);

    Ref<Button> play = GameObject::find("Play")->getComponent<Button>();
    int runtimeClicks = 0;
    play->onClick.addListener([&] { ++runtimeClicks; });
    // A direct click needs no step and returns whether the button took it. It runs both the
    // listener added here and the one that reaches the helper, which takes pings from 2 to 3.
    EXPECT_TRUE(play->click());
    play->setEnabled(false);
    // A disabled button refuses the click and calls no listener, so both counts below stay as the
    // previous click left them.
    EXPECT_FALSE(play->click());
    EXPECT_EQ(runtimeClicks, 1);
    EXPECT_EQ(helper->pings, 3);
}

}  // namespace
