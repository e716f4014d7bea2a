#pragma once
// An arena for main-zombie tests: ground with a navigation mesh, and a player (tagged "Player", with a
// character controller, a switched-off armed controller and its health). Zombies come from the test
// zombie template, whose clips have scripted lengths (attack steps 0.5 s with the hit box on from 30 %
// to 60 % of each clip), and simple zombies from theirs (attack and hit clips 0.5 s, the attack's
// damage event halfway through its clip).

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/runtime/detail/runtime_state.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "enemies/AIAttack.h"
#include "enemies/AIHealth.h"
#include "enemies/AIPatrol.h"
#include "enemies/WayPointManager.h"
#include "enemies/ZombieManager.h"
#include "player/PlayerHealth.h"
#include "tests/support/engine_test.h"

namespace zombie_test {

inline engine::RuntimeConfig arenaConfig() {
    engine::RuntimeConfig c;
    c.assetRoot = GAME_TESTDATA_DIR;
    return c;
}

class ZombieTest : public testing_support::EngineTest {
protected:
    ZombieTest() : EngineTest(arenaConfig()) {}

    void SetUp() override {
        ASSERT_TRUE(engine::SceneManager::openScene("combat/arena.json").isValid());
        player = engine::GameObject::find("Player");
        ASSERT_TRUE(player);
        playerHealth = player->getComponent<PlayerHealth>();
    }

    // A zombie at `position`, facing along +z unless told otherwise.
    engine::Ref<engine::GameObject> spawn(engine::Vector3 position, float yaw = 0.0f,
                                          const char* name = "Zombie") {
        const engine::Ref<engine::GameObject> zombie =
            engine::instantiate(engine::AssetDatabase::loadPrefab("combat/zombie.json"), position,
                                engine::Quaternion::euler(0, yaw, 0));
        if (zombie) zombie->setName(name);
        return zombie;
    }

    // A simple zombie at `position`, facing along +z.
    engine::Ref<engine::GameObject> spawnSimple(engine::Vector3 position, const char* name = "Simple Zombie") {
        const engine::Ref<engine::GameObject> zombie = engine::instantiate(
            engine::AssetDatabase::loadPrefab("combat/simple_zombie.json"), position, engine::Quaternion::identity());
        if (zombie) zombie->setName(name);
        return zombie;
    }

    // A waypoint set at `position` with waypoints at the given places.
    engine::Ref<WayPointManager> waypoints(engine::Vector3 position, std::initializer_list<engine::Vector3> points,
                                           const char* name = "Waypoints") {
        engine::GameObject& set = engine::GameObject::create(name);
        set.transform().setPosition(position);
        WayPointManager& manager = set.addComponent<WayPointManager>();
        int n = 0;
        for (engine::Vector3 p : points) {
            engine::GameObject& w = engine::GameObject::create(std::string(name) + " " + std::to_string(n++));
            w.transform().setPosition(p);
            w.transform().setParent(&set.transform());
            manager.wayPoints.emplace_back(&w.transform());
        }
        return engine::Ref<WayPointManager>(&manager);
    }

    engine::InputDriver& in() { return engine::Input::driver(); }

    engine::Ref<engine::GameObject> player;
    engine::Ref<PlayerHealth> playerHealth;
};

}  // namespace zombie_test
