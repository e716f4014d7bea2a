// The endless spawner: the countdown before the first wave, batches by count and rate, the next wave
// as soon as the last is cleared (within the search period), the last wave repeating, and bad waves.

#include "game/waveSpwner.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

class WaveSpwnerTest : public game_test::GameTest {
protected:
    struct WaveSpec {
        const char* label;
        int templates, count;
        float rate;
    };
    // The component is added while its object is inactive, so waves, points and label are all in
    // place before activation starts it. Each wave lists the same prefab `templates` times and a
    // batch creates one enemy per entry, so a spec of 2 templates and count 3 makes 6 enemies.
    waveSpwner& spawner(std::initializer_list<WaveSpec> specs, bool withPoints = true) {
        const Ref<GameObject> enemy = AssetDatabase::loadPrefab("prefabs/enemy.json");
        GameObject& go = inactive("Spawner");
        waveSpwner& s = go.addComponent<waveSpwner>();
        for (const WaveSpec& w : specs) {
            waveSpwner::wave wave;
            wave.Wave = w.label;
            for (int k = 0; k < w.templates; ++k) wave.Enemies.push_back(enemy);
            wave.Count = w.count;
            wave.Rate = w.rate;
            s.waves.push_back(wave);
        }
        // Testing withPoints in the loop condition leaves SpwanPoints empty when it is false,
        // which the bad-wave test needs.
        for (int k = 0; withPoints && k < 2; ++k) {
            GameObject& point = GameObject::create("Spawn " + std::to_string(k));
            point.transform().setPosition({5.0f * static_cast<float>(k), 0, 0});
            s.SpwanPoints.emplace_back(&point.transform());
        }
        s.waveText = Ref<Text>(&GameObject::create("Wave Label").addComponent<Text>());
        go.setActive(true);
        return s;
    }
    // Counts by tag across the scene, not per spawner, so enemies left by an earlier spawner would
    // be counted too.
    static size_t enemyCount() { return GameObject::findGameObjectsWithTag("Enemy").size(); }
    static void killAll() {
        for (const Ref<GameObject>& e : GameObject::findGameObjectsWithTag("Enemy")) destroy(e);
    }
};

TEST_F(WaveSpwnerTest, AWaveOfThreeBatchesAtRateTwoCreatesSixEnemiesHalfASecondApartAfterTheCountdown) {
    spawner({{"Wave 1", 2, 3, 2.0f}});
    std::vector<double> batches;
    size_t seen = 0;
    // Eight seconds of frames: the last batch is due near 5 + 0.5 + 0.5 = 6 s, and the rest would
    // reveal a fourth batch.
    for (int f = 0; f < 60 * 8; ++f) {
        frames(1);
        // A batch shows as one change of the count, so two enemies created in the same frame give
        // one entry.
        if (enemyCount() != seen) {
            seen = enemyCount();
            batches.push_back(Time::time());
        }
    }
    EXPECT_EQ(seen, 6u);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_NEAR(batches[0], 5.0, 2.5 / 60) << "the countdown of timeBetweenWaves";
    EXPECT_NEAR(batches[1] - batches[0], 0.5, 1.5 / 60);
    EXPECT_NEAR(batches[2] - batches[1], 0.5, 1.5 / 60);
}

TEST_F(WaveSpwnerTest, ClearedWavesAreFollowedAtOnceAndTheLastWaveRepeats) {
    waveSpwner& s = spawner({{"Wave 1", 1, 1, 1.0f}, {"Wave 2", 2, 1, 1.0f}});
    frames(1);
    EXPECT_EQ(s.waveText->text, "Wave 1");
    ASSERT_GT(until([] { return enemyCount() == 1; }), 0);
    std::vector<std::string> labels;
    // Round 0 clears Wave 1 and brings Wave 2; rounds 1 and 2 clear Wave 2 and must bring it
    // again, so nextWave stays at index 1.
    for (int round = 0; round < 3; ++round) {
        frames(90);  // past the batch's wait: the spawner waits for the wave to be cleared
        ASSERT_EQ(s._state, SpwanState::Waiting);
        killAll();
        const double cleared = Time::time();
        const double next = until([] { return enemyCount() > 0; });
        ASSERT_GT(next, 0);
        EXPECT_LE(next - cleared, 1.0 + 2.5 / 60) << "within the search period, with no pause";
        frames(1);  // the label is written before the frame's wave check
        labels.push_back(s.waveText->text);
        EXPECT_EQ(enemyCount(), 2u);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Wave 2", "Wave 2", "Wave 2"}));
    EXPECT_EQ(s.nextWave, 1);
}

TEST_F(WaveSpwnerTest, BadWavesAreReportedAndCreateNothingOrWaitForEver) {
    {
        SCOPED_TRACE("no waves, no spawn points");
        waveSpwner& s = spawner({}, false);
        // Six seconds outlast the five-second countdown, so the missing waves have had their
        // chance to matter.
        frames(6 * 60);
        EXPECT_EQ(log.count(LogLevel::Error), 2);
        EXPECT_EQ(enemyCount(), 0u);
        // Removed so that this spawner cannot add errors or enemies to the next case.
        destroy(s.gameObject());
    }
    {
        SCOPED_TRACE("a rate of 0");
        // Drops the two errors of the first case, which would otherwise make the count below 3.
        log.clear();
        waveSpwner& s = spawner({{"Stuck", 1, 3, 0.0f}});
        frames(10 * 60);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_EQ(enemyCount(), 1u) << "one batch, then a wait without end";
        EXPECT_EQ(s._state, SpwanState::Spwaning);
    }
}

}  // namespace
