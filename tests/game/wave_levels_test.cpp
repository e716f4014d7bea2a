// End to end, as the headless program plays them: from the menu into the wave level, won with the
// rifle (three waves and an ambush, then the panel back to the menu), and into the endless level,
// whose last wave repeats until the pause screen leads back to the menu.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_timeline.h"
#include "engine/ui/text.h"
#include "enemies/AIHealth.h"
#include "game/SaveLoadSystem.h"
#include "game/missionSpawner.h"
#include "game/waveSpwner.h"
#include "player/PlayerHealth.h"
#include "player/ShootingWeapon.h"
#include "tests/game/game_test_support.h"
#include "tests/support/game_settings.h"

using namespace engine;

namespace {

class WaveLevelsTest : public game_test::GameTest {
protected:
    WaveLevelsTest() : GameTest(game_test::config(3, GAME_ASSET_DIR)) {}
    void SetUp() override { testing_support::installGameSettings(); }

    void boot(const char* input) {
        ASSERT_TRUE(SceneManager::loadBuildList("build.json"));
        std::unique_ptr<InputTimeline> timeline = InputTimeline::load(std::string(GAME_ASSET_DIR "/input/") + input);
        ASSERT_TRUE(timeline);
        Input::setSource(std::move(timeline));
        ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());
    }
    // Steps until the active scene has the build index, calling `each` at every frame; false when it
    // does not within `limit` frames.
    bool runUntilScene(int buildIndex, int limit, const std::function<void()>& each = [] {}) {
        return until([&] {
            each();
            return SceneManager::activeScene().buildIndex() == buildIndex;
        }, limit) >= 0;
    }
    static int savedLevel() {
        const std::optional<PLAYERDATA> saved = SaveLoadSystem::Load();
        return saved ? saved->Level : -1;
    }
    // Warnings but the first run's missing money and cars file.
    int otherWarnings() const { return log.count(LogLevel::Warning) - log.count("No money and cars file"); }
};

TEST_F(WaveLevelsTest, TheWaveLevelIsWonWithTheRifleAndLeadsBackToTheMenu) {
    boot("waves.json");
    ASSERT_TRUE(runUntilScene(5, 120)) << "Waves loads the wave level";
    EXPECT_EQ(savedLevel(), 5);
    const Ref<missionSpawner> mission = findObjectOfType<missionSpawner>();
    const Ref<PlayerHealth> player = findObjectOfType<PlayerHealth>();
    ASSERT_TRUE(mission && player);

    std::set<int> zombies;
    bool playerDied = false;
    Ref<ShootingWeapon> rifle;
    int fired = 0;
    int lastAmmo = -1;
    int cartridges = 0;  // in the rifle and fired
    ASSERT_TRUE(runUntilScene(1, 60 * 60, [&] {
        for (const Ref<AIHealth>& z : findObjectsOfType<AIHealth>()) zombies.insert(z->instanceId());
        playerDied = playerDied || (!player && SceneManager::activeScene().buildIndex() == 5);
        if (!rifle) rifle = findObjectOfType<ShootingWeapon>();
        if (rifle && lastAmmo > rifle->currentAmmo) fired += lastAmmo - rifle->currentAmmo;
        if (rifle) lastAmmo = rifle->currentAmmo;
        if (rifle) cartridges = rifle->currentAmmo + rifle->magazineSize + fired;
    })) << "the won level leads back to the menu";
    EXPECT_FALSE(playerDied);
    EXPECT_EQ(zombies.size(), 9u) << "waves of 2, 3 and 3 and one from the ambush";
    EXPECT_GE(fired, 9 * 3) << "the rifle fired at them";
    EXPECT_EQ(cartridges, 30 + 90 + 15) << "the supply drop's rifle ammunition was taken";
    EXPECT_EQ(savedLevel(), 5);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(otherWarnings(), 0);
}

TEST_F(WaveLevelsTest, TheEndlessLevelRepeatsItsLastWaveUntilThePauseScreenLeadsBackToTheMenu) {
    boot("survival.json");
    ASSERT_TRUE(runUntilScene(6, 120)) << "Survival loads the endless level";
    const Ref<waveSpwner> spawner = findObjectOfType<waveSpwner>();
    const Ref<PlayerHealth> player = findObjectOfType<PlayerHealth>();
    ASSERT_TRUE(spawner && player);

    std::vector<std::string> waves;  // the label of each wave as it starts
    bool spawning = false;
    bool playerDied = false;
    ASSERT_TRUE(runUntilScene(1, 60 * 60, [&] {
        playerDied = playerDied || (!player && SceneManager::activeScene().buildIndex() == 6);
        if (!spawner) return;
        const bool now = spawner->_state == SpwanState::Spwaning;
        if (now && !spawning) waves.push_back(spawner->waves[static_cast<size_t>(spawner->nextWave)].Wave);
        spawning = now;
    })) << "the pause screen's Main Menu leads back to the menu";
    EXPECT_FALSE(playerDied);
    ASSERT_GE(waves.size(), 3u);
    EXPECT_EQ(waves[0], "Wave 1");
    for (size_t k = 1; k < waves.size(); ++k) EXPECT_EQ(waves[k], "Wave 2") << "wave " << k + 1;
    frames(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(otherWarnings(), 0);
}

}  // namespace
