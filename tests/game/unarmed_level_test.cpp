// End to end: the unarmed level played from the menu with its scripted input. The player punches the
// three simple zombies to death, reaches the finish zone, and its loading panel takes the game back
// to the menu; the level records no progress.

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_timeline.h"
#include "enemies/Zombie.h"
#include "enemies/ZombieHealth.h"
#include "player/PlayerHealth.h"
#include "player/ThirdPersonController_UNARMED.h"
#include "tests/game/game_test_support.h"
#include "tests/support/game_settings.h"

using namespace engine;

namespace {

constexpr int kUnarmedLevel = 7;  // its place in the build list

class UnarmedLevelTest : public game_test::GameTest {
protected:
    UnarmedLevelTest() : GameTest(game_test::config(3, GAME_ASSET_DIR)) {}
    void SetUp() override { testing_support::installGameSettings(); }

    // Steps until the active scene has the build index; false when it does not within `limit` frames.
    bool runUntilScene(int buildIndex, int limit) {
        for (int f = 0; f < limit; ++f) {
            if (SceneManager::activeScene().buildIndex() == buildIndex) return true;
            frames(1);
        }
        return SceneManager::activeScene().buildIndex() == buildIndex;
    }
};

TEST_F(UnarmedLevelTest, MenuButtonLeadsToTheLevelThatTheScriptedInputWins) {
    ASSERT_TRUE(SceneManager::loadBuildList("build.json"));
    std::unique_ptr<InputTimeline> timeline = InputTimeline::load(GAME_ASSET_DIR "/input/unarmed_level.json");
    ASSERT_TRUE(timeline);
    Input::setSource(std::move(timeline));
    ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());
    ASSERT_TRUE(runUntilScene(1, 60)) << "the intro's skip leads to the menu";
    ASSERT_TRUE(runUntilScene(kUnarmedLevel, 60)) << "the menu's Unarmed button";

    frames(1);
    ASSERT_TRUE(ThirdPersonController_UNARMED::instance);
    const Ref<PlayerHealth> health = ThirdPersonController_UNARMED::instance->getComponent<PlayerHealth>();
    std::vector<Ref<ZombieHealth>> zombies;
    for (const Ref<Zombie>& z : findObjectsOfType<Zombie>()) zombies.push_back(z->getComponent<ZombieHealth>());
    ASSERT_EQ(zombies.size(), 3u);
    auto dead = [&] {
        int n = 0;
        for (const Ref<ZombieHealth>& z : zombies) n += !z || z->isDead ? 1 : 0;
        return n;
    };

    int frame = 0;
    while (dead() < 3 && health && frame < 60 * 60) {
        frames(1);
        ++frame;
    }
    ASSERT_TRUE(health) << "the player died";
    EXPECT_EQ(dead(), 3) << "after " << frame << " frames";
    EXPECT_LT(health->health, 100.0f) << "the zombies hit back";
    EXPECT_GT(health->health, 50.0f);

    ASSERT_TRUE(runUntilScene(1, 60 * 30)) << "the finish zone's loading panel leads to the menu";
    EXPECT_FALSE(std::filesystem::exists(levelFile()));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
