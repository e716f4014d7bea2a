// End to end: the side-view level played from the menu with its scripted input through the engine's
// own input. The knife wears the first zombie down, the rifle takes over once the holder switches and
// fires by itself at each zombie that comes under the fixed camera's centre, and the player walks and
// runs along the corridor into the finish zone, whose loading panel takes the game back to the menu.

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_timeline.h"
#include "enemies/AIHealth.h"
#include "game/BombController.h"
#include "game/combatController2d.h"
#include "player/PlayerHealth.h"
#include "player/ShootingWeapon.h"
#include "tests/game/game_test_support.h"
#include "tests/support/game_settings.h"

using namespace engine;

namespace {

constexpr int kSideViewLevel = 8;  // its place in the build list

class SideViewLevelTest : public game_test::GameTest {
protected:
    SideViewLevelTest() : GameTest(game_test::config(3, GAME_ASSET_DIR)) {}
    void SetUp() override { testing_support::installGameSettings(); }

    bool runUntilScene(int buildIndex, int limit) {
        return until([&] { return SceneManager::activeScene().buildIndex() == buildIndex; }, limit) >= 0;
    }
};

TEST_F(SideViewLevelTest, MenuButtonLeadsToTheLevelThatTheScriptedInputWinsWithKnifeAndRifle) {
    ASSERT_TRUE(SceneManager::loadBuildList("build.json"));
    std::unique_ptr<InputTimeline> timeline = InputTimeline::load(GAME_ASSET_DIR "/input/side_view_level.json");
    ASSERT_TRUE(timeline);
    Input::setSource(std::move(timeline));
    ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());
    ASSERT_TRUE(runUntilScene(1, 60)) << "the intro's skip leads to the menu";
    ASSERT_TRUE(runUntilScene(kSideViewLevel, 60)) << "the menu's Side View button";

    frames(1);
    const Ref<combatController2d> player = findObjectOfType<combatController2d>();
    ASSERT_TRUE(player);
    const Ref<PlayerHealth> health = player->getComponent<PlayerHealth>();
    const Ref<ShootingWeapon> rifle = player->getComponentInChildren<ShootingWeapon>(true);
    const std::vector<Ref<AIHealth>> zombies = findObjectsOfType<AIHealth>();
    ASSERT_TRUE(health && rifle);
    // The side-view player carries a bomb thrower of its own, which blocks its attacks while it throws.
    ASSERT_TRUE(player->bombController);
    EXPECT_EQ(player->bombController.get(), player->getComponent<BombController>().get());
    ASSERT_EQ(zombies.size(), 3u);
    const int cartridges = rifle->currentAmmo;
    bool knifeHit = false;
    const auto dead = [&] {
        int n = 0;
        for (const Ref<AIHealth>& z : zombies) n += !z || z->health <= 0 ? 1 : 0;
        return n;
    };
    const auto fightOver = [&] {
        for (const Ref<AIHealth>& z : zombies)
            knifeHit = knifeHit || (rifle->currentAmmo == cartridges && z && z->health < 100);
        return dead() == 3 || !health;
    };
    ASSERT_GE(until(fightOver), 0) << dead() << " zombies dead";
    ASSERT_TRUE(health) << "the player died";
    EXPECT_TRUE(knifeHit) << "the knife hit before the rifle fired";
    EXPECT_GE(cartridges - rifle->currentAmmo, 10) << "the rifle fired at the other two";
    EXPECT_GT(health->health, 50.0f);

    ASSERT_TRUE(runUntilScene(1, 60 * 20)) << "the finish zone's loading panel leads to the menu";
    EXPECT_FALSE(std::filesystem::exists(levelFile()));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
