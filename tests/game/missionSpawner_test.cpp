// The wave mission: wave timing (the timer and the last enemy both gate the next wave), the end 3 s
// after the last wave is cleared, random spawn points, the briefing, and missing waves or points.

#include "game/missionSpawner.h"

#include <gtest/gtest.h>


#include "engine/runtime/detail/runtime_state.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

class MissionSpawnerTest : public game_test::GameTest {
protected:
    // A mission with one wave per entry (that many enemies each) and three spawn points along x.
    missionSpawner& mission(std::initializer_list<int> waveSizes, bool withPoints = true) {
        const Ref<GameObject> enemy = AssetDatabase::loadPrefab("prefabs/enemy.json");
        GameObject& go = inactive("Mission");
        missionSpawner& m = go.addComponent<missionSpawner>();
        for (int size : waveSizes) {
            Waves w;
            for (int k = 0; k < size; ++k) w.Enemies.push_back(enemy);
            m.waves.push_back(w);
        }
        for (int k = 0; withPoints && k < 3; ++k) {
            GameObject& point = GameObject::create("Spawn " + std::to_string(k));
            point.transform().setPosition({10.0f * static_cast<float>(k), 0, 5});
            m.SpawnsPoints.emplace_back(&point);
        }
        m.loadingbar = Ref<GameObject>(&inactive("Loading"));
        m.MissionCanvas = Ref<GameObject>(&inactive("Briefing"));
        go.setActive(true);
        return m;
    }
    static std::vector<Ref<GameObject>> enemies() { return GameObject::findGameObjectsWithTag("Enemy"); }
    static void killAll() {
        for (const Ref<GameObject>& e : enemies()) destroy(e);
    }
};

TEST_F(MissionSpawnerTest, TheNextWaveWaitsForTheTimerAndForTheLastEnemyToGo) {
    missionSpawner& m = mission({2, 3, 1});
    frames(1);
    ASSERT_EQ(enemies().size(), 2u) << "the first wave comes before the first frame";
    const double firstWave = Time::time() - Time::deltaTime();

    frames(4 * 60);
    killAll();  // cleared after 4 s: the timer still runs
    const double second = until([] { return enemies().size() == 3u; });
    ASSERT_GT(second, 0);
    EXPECT_NEAR(second - firstWave, 10.0, 2.5 / 60);
    EXPECT_EQ(m.nextWave, 1);

    frames(15 * 60);  // the timer ran out long ago; the wave is still alive
    EXPECT_EQ(enemies().size(), 3u);
    killAll();
    frames(1);  // the objects go at the end of the frame; the next frame starts the wave
    frames(1);
    EXPECT_EQ(enemies().size(), 1u);
    EXPECT_EQ(m.nextWave, 2);
}

TEST_F(MissionSpawnerTest, ThePanelShowsThreeSecondsAfterTheLastWaveIsClearedAndNoFourthWaveComes) {
    missionSpawner& m = mission({1, 1, 1});
    frames(1);
    const double start = Time::time() - Time::deltaTime();
    for (int wave = 1; wave < 3; ++wave) {
        killAll();
        ASSERT_GT(until([] { return !enemies().empty(); }), 0) << "wave " << wave;
    }
    const double third = Time::time();
    EXPECT_NEAR(third - start, 20.0, 2.5 / 60);
    killAll();
    frames(11 * 60);
    EXPECT_EQ(runtime.state().routines.liveCount(), 1u) << "one end routine, however many clear frames";
    const double shown = until([&] { return m.loadingbar->activeSelf(); });
    ASSERT_GT(shown, 0);
    EXPECT_NEAR(shown - third, 13.0, 2.5 / 60) << "10 s of wave timer, then 3 s";
    frames(20 * 60);
    EXPECT_TRUE(enemies().empty());
    EXPECT_GE(m.nextWave, 3);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(MissionSpawnerTest, EachEnemyGoesToItsOwnDrawnSpawnPoint) {
    game_test::ScriptedDraws draws({2, 0, 2});
    missionSpawner& m = mission({3});
    frames(1);
    std::vector<float> xs;
    for (const Ref<GameObject>& e : enemies()) xs.push_back(e->transform().position().x);
    EXPECT_EQ(xs, (std::vector<float>{20, 0, 20}));
    EXPECT_EQ(m.i, 2);
    EXPECT_EQ(draws.draws(), 3);
}

TEST_F(MissionSpawnerTest, TheBriefingShowsAtWakeWithoutStoppingTimeAndItsButtonHidesIt) {
    Time::setTimeScale(0.5f);
    missionSpawner& m = mission({1});
    EXPECT_TRUE(m.MissionCanvas->activeSelf());
    frames(2);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    m.onPress();
    EXPECT_FALSE(m.MissionCanvas->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MissionSpawnerTest, WithoutWavesOrSpawnPointsItReportsAnErrorCreatesNothingAndEnds) {
    struct Case {
        const char* name;
        std::initializer_list<int> waves;
        bool points;
    };
    for (const Case& c : {Case{"no waves", {}, true}, Case{"no spawn points", {2, 2}, false}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        missionSpawner& m = mission(c.waves, c.points);
        frames(1);
        EXPECT_GE(log.count(LogLevel::Error), 1);
        EXPECT_TRUE(enemies().empty());
        EXPECT_GT(until([&] { return m.loadingbar->activeSelf(); }), 0);
        destroy(m.gameObject());
        frames(1);
    }
}

}  // namespace
