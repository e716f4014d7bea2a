// The first level played from scripted input, end to end: the player walks up to the zombies'
// patrols and either fights with the knife until all three are dead, or stands until they have
// killed it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_timeline.h"
#include "engine/scene/scene_manager.h"
#include "enemies/AIHealth.h"
#include "enemies/ZombieManager.h"
#include "player/CombatController.h"
#include "player/PlayerHealth.h"
#include "tests/support/engine_test.h"
#include "tests/support/game_settings.h"

using namespace engine;

namespace {

// Plays a recorded input file against the real level and steps frames until the fight is decided
// or a frame limit is reached. play() does the preparation: it installs the input, opens the scene
// and keeps Refs to the player, its health and the zombies. The tests then watch those Refs, since
// a Ref turns false once its object is destroyed, which is how the player's death shows.
RuntimeConfig levelConfig() {
    RuntimeConfig c;
    c.assetRoot = GAME_ASSET_DIR;
    return c;
}

class Level1Test : public testing_support::EngineTest {
protected:
    Level1Test() : EngineTest(levelConfig()) {}
    void SetUp() override { testing_support::installGameSettings(); }

    void play(const char* input) {
        auto timeline = InputTimeline::load(std::string(GAME_ASSET_DIR) + "/input/" + input);
        ASSERT_TRUE(timeline);
        // The recording takes over before the scene opens, so it is in place for the level's first
        // frame.
        Input::setSource(std::move(timeline));
        ASSERT_TRUE(SceneManager::openScene("scenes/level1.json").isValid());
        player = GameObject::findWithTag("Player");
        ASSERT_TRUE(player);
        health = player->getComponent<PlayerHealth>();
        for (const Ref<ZombieManager>& z : findObjectsOfType<ZombieManager>()) zombies.push_back(z);
        ASSERT_EQ(zombies.size(), 3u);
    }

    int deadZombies() const {
        int n = 0;
        // A dead zombie counts in both stages: while its body is still there, through isDead, and
        // after its removal, through the empty Ref.
        for (const Ref<ZombieManager>& z : zombies) n += !z || z->isDead ? 1 : 0;
        return n;
    }

    Ref<GameObject> player;
    Ref<PlayerHealth> health;
    std::vector<Ref<ZombieManager>> zombies;
};

TEST_F(Level1Test, PlayerWithTheKnifeKillsTheThreeZombies) {
    play("level1_win.json");
    frames(60);
    // One second in, at 60 frames per second, the zombies still patrol, so the fight has not begun
    // by itself.
    for (const Ref<ZombieManager>& z : zombies) EXPECT_EQ(z->State, zombieState::Patrol) << z->name();
    int frame = 60;
    // The limit is 3600 frames, one minute of play, with the 60 already run included. The loop
    // also ends when the player dies.
    while (deadZombies() < 3 && player && frame < 60 * 60) {
        frames(1);
        ++frame;
    }
    ASSERT_TRUE(player) << "the player died";
    EXPECT_EQ(deadZombies(), 3) << "after " << frame << " frames";
    EXPECT_GT(health->health, 50.0f);
    // Five seconds outlast the four that a body remains, even for the zombie killed last.
    frames(60 * 5);
    for (const Ref<ZombieManager>& z : zombies) EXPECT_FALSE(z) << "dead zombies go 4 s after their death";
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
}

TEST_F(Level1Test, ZombiesKillAPlayerWhoDoesNotFightBack) {
    play("level1_lose.json");
    int frame = 0;
    while (player && frame < 60 * 60) {
        frames(1);
        ++frame;
    }
    ASSERT_FALSE(player) << "the player still stands after " << frame << " frames";
    EXPECT_EQ(deadZombies(), 0);
    int ragdolls = 0;
    // rfind from position 0 matches at the start of the name alone, so a suffix added to a copy
    // does no harm. Exactly one match means that the death was handled once.
    for (const Ref<Transform>& t : findObjectsOfType<Transform>())
        ragdolls += t->gameObject().name().rfind("Player Ragdoll", 0) == 0 ? 1 : 0;
    EXPECT_EQ(ragdolls, 1);
    frames(120);  // the zombies carry on without a player
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
}

}  // namespace
