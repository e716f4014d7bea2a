// The saving loading panel: recording the level at wake, loading its target once when shown, the
// progress display, and reading the saved level into its target.

#include "game/Loading.h"

#include <gtest/gtest.h>

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/SaveLoadSystem.h"
#include "tests/game/game_test_scripts.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

class LoadingTest : public game_test::GameTest {
protected:
    // By default loads take two frames: progress 0.45 after the first, 0.9 (and the switch) after the
    // second.
    explicit LoadingTest(int loadFrames = 2) : GameTest(game_test::config(loadFrames)) {
        SceneManager::setBuildList({"scenes/start.json", "scenes/target.json"});
        game_test::WakeCounter::wakes = 0;
    }

    // A panel with its bar and text, not yet awake.
    Loading& panel(int32_t levelToLoad, int32_t currentLevel) {
        GameObject& o = inactive("Loading");
        Loading& l = o.addComponent<Loading>();
        l._loadingPar = &o.addComponent<Slider>();
        l._loadingText = &o.addComponent<Text>();
        l.LevelToLoad = levelToLoad;
        l.currentLevel = currentLevel;
        return l;
    }
    Loading& wokenPanel(int32_t levelToLoad, int32_t currentLevel) {
        Loading& l = panel(levelToLoad, currentLevel);
        l.gameObject().setActive(true);
        return l;
    }
};

TEST_F(LoadingTest, LevelStartRecordsItsNumberAndHidesThePanelAtOnce) {
    Loading& l = wokenPanel(1, 3);
    // Written during the wake: a player who quits in the first frame has the level recorded.
    const std::optional<PLAYERDATA> saved = SaveLoadSystem::Load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Level, 3);
    EXPECT_FALSE(l.gameObject().activeSelf());
    frames(5);
    EXPECT_FALSE(l.isLoading);
    EXPECT_EQ(game_test::WakeCounter::wakes, 0);
}

TEST_F(LoadingTest, LevelZeroOrBelowWritesNothingAndKeepsAnEarlierFile) {
    wokenPanel(1, 3);
    const std::vector<uint8_t> earlier = game_test::readBytes(levelFile());
    wokenPanel(1, 0);
    wokenPanel(1, -2);
    EXPECT_EQ(game_test::readBytes(levelFile()), earlier);
}

TEST_F(LoadingTest, LevelZeroWithoutAnEarlierFileLeavesNoFile) {
    wokenPanel(1, 0);
    EXPECT_FALSE(std::filesystem::exists(levelFile()));
}

TEST_F(LoadingTest, ShownPanelShowsTheProgressAndLoadsItsTarget) {
    Loading& l = wokenPanel(1, 0);
    Ref<Slider> bar = l._loadingPar;
    Ref<Text> text = l._loadingText;
    l.gameObject().setActive(true);
    frames(1);  // the panel starts: the load begins at progress 0
    EXPECT_TRUE(l.isLoading);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    EXPECT_EQ(text->text, "0%");
    EXPECT_EQ(game_test::WakeCounter::wakes, 0);
    frames(1);  // progress 0.45; at the end of this frame the load reaches 0.9 and the scene switches
    EXPECT_EQ(game_test::WakeCounter::wakes, 1);
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 1);
    EXPECT_FALSE(bar);  // the panel went with its scene
}

// Reads a bar and its text at the end of every frame, before a scene switch can take them away.
class ProgressWatcher : public engine::ScriptBehaviour {
    ENGINE_CLASS(ProgressWatcher, engine::ScriptBehaviour)
public:
    engine::Ref<Slider> bar;
    engine::Ref<Text> text;
    inline static std::vector<std::pair<float, std::string>> seen;

protected:
    void lateUpdate() override { seen.emplace_back(bar->value(), text->text); }
};

TEST_F(LoadingTest, ProgressBarShowsTheLoadAgainstPointNine) {
    Loading& l = wokenPanel(1, 0);
    ProgressWatcher::seen.clear();
    ProgressWatcher& w = GameObject::create("Watcher").addComponent<ProgressWatcher>();
    w.bar = l._loadingPar;
    w.text = l._loadingText;
    l.gameObject().setActive(true);
    frames(3);
    const std::vector<std::pair<float, std::string>> expected{{0.0f, "0%"}, {0.5f, "50%"}};
    EXPECT_EQ(ProgressWatcher::seen, expected);
    EXPECT_EQ(game_test::WakeCounter::wakes, 1);

    // The whole table, including the end of the engine's progress, where the new scene takes over.
    struct Case {
        float progress;
        float bar;
        const char* text;
    };
    const Case cases[] = {{0.0f, 0.0f, "0%"},   {0.45f, 0.5f, "50%"},           {0.9f, 1.0f, "100%"},
                          {1.0f, 1.0f, "100%"}, {0.3f, 1.0f / 3.0f, "33.333336%"}, {-0.5f, 0.0f, "0%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        const float v = loading_detail::barValue(c.progress);
        EXPECT_FLOAT_EQ(v, c.bar);
        EXPECT_EQ(loading_detail::percentText(v), c.text);
    }
}

// Six-frame loads, so the panel can be shown again while its load runs.
class SlowLoadingTest : public LoadingTest {
protected:
    SlowLoadingTest() : LoadingTest(6) {}
};

TEST_F(SlowLoadingTest, ShowingThePanelAgainStartsNoSecondLoad) {
    Loading& l = wokenPanel(1, 0);
    l.gameObject().setActive(true);
    frames(1);
    l.gameObject().setActive(true);  // shown while shown
    frames(1);
    l.gameObject().setActive(false);  // hidden and shown again while its load runs
    l.gameObject().setActive(true);
    frames(20);
    EXPECT_EQ(game_test::WakeCounter::wakes, 1);
}

TEST_F(LoadingTest, LoadDataTakesTheSavedLevelThatNamesAScene) {
    SceneManager::setBuildList(std::vector<std::string>(6, "scenes/start.json"));
    Loading& l = wokenPanel(1, 0);
    l.LoadData();  // no file yet
    EXPECT_EQ(l.LevelToLoad, 1);
    EXPECT_TRUE(log.contains("No saved level"));

    wokenPanel(1, 5);
    l.LoadData();
    EXPECT_EQ(l.LevelToLoad, 5);

    for (int32_t level : {6, 99, -1}) {
        log.clear();
        l.LevelToLoad = 2;
        l.currentLevel = level;
        l.SaveData();
        l.LoadData();
        EXPECT_EQ(l.LevelToLoad, 2) << level;
        EXPECT_TRUE(log.contains("names no scene of the build list")) << level;
    }
}

TEST_F(LoadingTest, SaveDataWritesThePanelsLevelEachTime) {
    Loading& l = wokenPanel(1, 0);
    l.currentLevel = 2;
    l.SaveData();
    l.currentLevel = 4;
    l.SaveData();
    const std::optional<PLAYERDATA> saved = SaveLoadSystem::Load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Level, 4);
    EXPECT_EQ(game_test::readBytes(levelFile()), kPLAYERDATALayout.write(*saved));
}

}  // namespace
