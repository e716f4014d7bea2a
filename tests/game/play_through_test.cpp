// End to end: the scripted play-through that the headless program also plays (intro, menu, new game,
// the kill-all level won and its finish zone reached, the collect level won, back to the menu), with
// the level progress file written at each level start.

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_timeline.h"
#include "game/SaveLoadSystem.h"
#include "game/mission1.h"
#include "game/missionCollecte.h"
#include "tests/game/game_test_support.h"
#include "tests/support/game_settings.h"

using namespace engine;

namespace {

class PlayThroughTest : public game_test::GameTest {
protected:
    PlayThroughTest() : GameTest(game_test::config(3, GAME_ASSET_DIR)) {}
    void SetUp() override { testing_support::installGameSettings(); }

    // Steps until the active scene has the build index; the frame count when it does, 0 when it never
    // does within `limit` frames.
    int runUntilScene(int buildIndex, int limit) {
        for (int f = 0; f < limit; ++f) {
            if (SceneManager::activeScene().buildIndex() == buildIndex) return Time::frameCount();
            frames(1);
        }
        return 0;
    }
    static int savedLevel() {
        const std::optional<PLAYERDATA> saved = SaveLoadSystem::Load();
        return saved ? saved->Level : -1;
    }
};

TEST_F(PlayThroughTest, MenuThroughTheKillAllLevelIntoTheCollectLevelRecordsEachLevel) {
    ASSERT_TRUE(SceneManager::loadBuildList("build.json"));
    std::unique_ptr<InputTimeline> timeline = InputTimeline::load(GAME_ASSET_DIR "/input/play_through.json");
    ASSERT_TRUE(timeline);
    Input::setSource(std::move(timeline));
    ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());

    ASSERT_NE(runUntilScene(1, 60), 0) << "the intro's skip leads to the menu";
    EXPECT_FALSE(std::filesystem::exists(levelFile()));

    ASSERT_NE(runUntilScene(3, 60), 0) << "New Game loads the kill-all level";
    EXPECT_EQ(savedLevel(), 3);
    Ref<mission1> killAll = findObjectOfType<mission1>();
    ASSERT_TRUE(killAll);
    EXPECT_EQ(killAll->Zombies.size(), 3u);
    frames(1);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the briefing holds time";

    const int collectLevelAt = runUntilScene(4, 3000);
    ASSERT_NE(collectLevelAt, 0) << "the finish zone leads to the collect level";
    EXPECT_EQ(savedLevel(), 4);
    EXPECT_TRUE(log.contains("Finished"));
    Ref<missionCollecte> collect = findObjectOfType<missionCollecte>();
    ASSERT_TRUE(collect);
    EXPECT_EQ(collect->items.size(), 3u);
    EXPECT_EQ(collect->Zombies.size(), 2u);

    ASSERT_NE(runUntilScene(1, 3000), 0) << "the won collect level leads back to the menu";
    EXPECT_EQ(savedLevel(), 4);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
