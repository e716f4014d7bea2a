// The loading panel without a target: hidden at start, it loads only when LoadScene is called on it
// while it is shown, as a button does that shows it first.

#include "game/LoadingNoSave.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/game/game_test_scripts.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

// Builds a panel that hides itself on waking, then calls its load directly or through a button and
// watches a wake counter for the scene switch. A load runs only on an active panel, so the order
// of the button's listeners matters. The tests also check that no level file appears.
class LoadingNoSaveTest : public game_test::GameTest {
protected:
    // Loads are set to take two frames, which leaves one frame in which the progress text can be
    // read before the switch.
    LoadingNoSaveTest() : GameTest(game_test::config(2)) {
        SceneManager::setBuildList({"scenes/start.json", "scenes/target.json"});
        game_test::WakeCounter::wakes = 0;
        GameObject& o = inactive("Loading No Save");
        panel = &o.addComponent<LoadingNoSave>();
        panel->_loadingPar = &o.addComponent<Slider>();
        panel->_loadingText = &o.addComponent<Text>();
        // Activated last, once the bar and text are assigned, because waking is also what hides
        // the panel.
        o.setActive(true);
    }
    Ref<LoadingNoSave> panel;
};

TEST_F(LoadingNoSaveTest, HidesAtStartAndSavesNothing) {
    EXPECT_FALSE(panel->gameObject().activeSelf());
    frames(5);
    EXPECT_FALSE(std::filesystem::exists(levelFile()));
    EXPECT_EQ(game_test::WakeCounter::wakes, 0);
}

TEST_F(LoadingNoSaveTest, LoadSceneOnTheHiddenPanelDoesNothing) {
    panel->LoadScene(1);
    frames(5);
    EXPECT_EQ(game_test::WakeCounter::wakes, 0);
    EXPECT_TRUE(log.contains("inactive"));
}

TEST_F(LoadingNoSaveTest, ButtonThatShowsThePanelFirstLoadsTheSceneWithProgress) {
    Button& b = GameObject::create("Go").addComponent<Button>();
    // Listeners run in the order they were added, so the panel is active by the time LoadScene
    // reaches it; the other way round the call would be ignored.
    b.onClick.persistent.push_back({Ref<Object>(&panel->gameObject()), "setActive", true});
    b.onClick.persistent.push_back({Ref<Object>(&panel->gameObject()), "LoadScene", 1});
    Ref<Text> text = panel->_loadingText;
    Input::driver().click("Go");
    frames(1);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(text->text, "0%");
    // The second frame completes the load and the target scene wakes, replacing the one that held
    // the panel.
    frames(1);
    EXPECT_EQ(game_test::WakeCounter::wakes, 1);
    EXPECT_FALSE(std::filesystem::exists(levelFile()));
}

}  // namespace
