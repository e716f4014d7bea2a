// The distance-triggered spawner: it fires once when the player is within its distance (50 yes,
// 50.01 no), beside itself, with the configured health; a template without health still counts.

#include "game/InstantiateEnemy.h"

#include <gtest/gtest.h>

#include "enemies/AIHealth.h"
#include "tests/enemies/zombie_fixture.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

// Puts a spawner at a chosen x, with the player at the origin, so that x is the distance under
// test. The spawner tests that distance about once a second, so the tests run just under or just
// over 60 frames to land on either side of a check. Results are read from its finished flag and
// from the objects found in the scene.
class InstantiateEnemyTest : public zombie_test::ZombieTest {
protected:
    // A spawner at (x, 0, 0); the arena's player stands at the origin.
    InstantiateEnemy& spawner(float x, std::vector<Ref<GameObject>> templates) {
        GameObject& go = GameObject::create("Spawner");
        go.transform().setPosition({x, 0, 0});
        InstantiateEnemy& s = go.addComponent<InstantiateEnemy>();
        s.Enemy = std::move(templates);
        s._Health = 40;
        return s;
    }
    // Finds objects by their health component, so a spawned object without one is not counted
    // here.
    static std::vector<Ref<AIHealth>> zombies() { return findObjectsOfType<AIHealth>(); }
    Ref<GameObject> zombieTemplate() { return AssetDatabase::loadPrefab("combat/zombie.json"); }
};

TEST_F(InstantiateEnemyTest, FiresOnceWithinItsDistanceBesideItselfWithItsHealth) {
    // Fixes the random draws, one per template, which become the x offsets: 50 + 2, 50 + 0 and 50
    // + 1 give the positions expected below.
    game_test::ScriptedDraws draws({2, 0, 1});
    InstantiateEnemy& s = spawner(50, {zombieTemplate(), zombieTemplate(), zombieTemplate()});
    frames(59);
    EXPECT_TRUE(zombies().empty()) << "the first test comes after a second";
    frames(2);
    ASSERT_TRUE(s.Finshed);
    const std::vector<Ref<AIHealth>> made = zombies();
    ASSERT_EQ(made.size(), 3u);
    const float xs[] = {52, 50, 51};
    for (size_t k = 0; k < made.size(); ++k) {
        EXPECT_FLOAT_EQ(made[k]->transform().position().x, xs[k]);
        EXPECT_FLOAT_EQ(made[k]->health, 40.0f);
    }
    frames(5 * 60);
    EXPECT_EQ(zombies().size(), 3u) << "it never fires again";
}

TEST_F(InstantiateEnemyTest, APlayerJustBeyondTheDistanceKeepsItWaiting) {
    InstantiateEnemy& s = spawner(50.01f, {zombieTemplate()});
    // Five seconds cover several distance checks, so the spawner is shown to wait through repeated
    // failures.
    frames(5 * 60);
    EXPECT_FALSE(s.Finshed);
    EXPECT_TRUE(zombies().empty());
    // Brings the distance to 50.01 - 0.02 = 49.99, just inside the limit. The 61 frames then span
    // a whole check period.
    player->transform().setPosition({0.02f, 0, 0});
    frames(61);
    EXPECT_TRUE(s.Finshed);
}

TEST_F(InstantiateEnemyTest, ATemplateWithoutHealthIsCreatedAndTheSpawnerStillFinishes) {
    InstantiateEnemy& s = spawner(10, {AssetDatabase::loadPrefab("combat/blood.json")});
    frames(61);
    EXPECT_TRUE(s.Finshed);
    EXPECT_TRUE(GameObject::find("Blood(Clone)"));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
