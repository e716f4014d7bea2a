#pragma once
// A climbing player on flat ground (tests/data/parkour/player_rig.json): the armed controller, the
// action runner, the parkour trigger and the ledge climbing controller, with a test animator whose
// move states have round lengths. Helpers place boxes on the obstacle and ledge layers and climb
// points on them; the player stands at the origin facing +z.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/scene_manager.h"
#include "player/ClimbController.h"
#include "player/ClimbPoint.h"
#include "player/CombatController.h"
#include "player/FreeClimbAndVault.h"
#include "player/VaultAndClimbManager.h"
#include "tests/support/engine_test.h"

namespace climbing_test {

constexpr int kObstacleLayer = 10;
constexpr int kLedgeLayer = 11;

inline engine::RuntimeConfig rigConfig() {
    engine::RuntimeConfig c;
    c.assetRoot = GAME_TESTDATA_DIR;
    return c;
}

// Runs a call in the next frame's update, where the game's scripts start their moves.
class InUpdate : public engine::ScriptBehaviour {
    ENGINE_CLASS(InUpdate, engine::ScriptBehaviour)
public:
    std::function<void()> call;

protected:
    void update() override {
        if (auto c = std::exchange(call, nullptr)) c();
    }
};

class ClimbingRig : public testing_support::EngineTest {
protected:
    ClimbingRig() : EngineTest(rigConfig()) {}

    void SetUp() override {
        ASSERT_TRUE(engine::SceneManager::openScene("parkour/player_rig.json").isValid());
        player = engine::GameObject::find("Player");
        ASSERT_TRUE(player);
        controller = player->getComponent<CombatController>();
        runner = player->getComponent<VaultAndClimbManager>();
        trigger = player->getComponent<FreeClimbAndVault>();
        climb = player->getComponent<ClimbController>();
        animator = player->getComponent<engine::Animator>();
        body = player->getComponent<engine::CharacterController>();
        ASSERT_TRUE(controller && runner && trigger && climb && animator && body);
        inUpdate = engine::Ref<InUpdate>(&player->addComponent<InUpdate>());
        frames(1);
    }

    // Runs `call` inside the next frame's update and steps that frame.
    void duringUpdate(std::function<void()> call) {
        inUpdate->call = std::move(call);
        frames(1);
    }

    engine::InputDriver& in() { return engine::Input::driver(); }
    engine::Vector3 position() const { return player->transform().position(); }
    // The state the first layer is moving into; empty when no transition runs.
    std::string nextState() { return animator->getNextAnimatorStateInfo(0).name; }
    std::string currentState() { return animator->getCurrentAnimatorStateInfo(0).name; }

    // A static box of `size` whose bottom centre is at `base`.
    static engine::GameObject& box(const std::string& name, engine::Vector3 base, engine::Vector3 size, int layer) {
        engine::GameObject& o = engine::GameObject::create(name);
        o.transform().setPosition(base + engine::Vector3(0, size.y / 2, 0));
        o.setLayer(layer);
        o.addComponent<engine::BoxCollider>().setSize(size);
        return o;
    }

    // A climb point under `ledge` at world `position`, facing -z (towards a player in front of a wall
    // at +z), created inactive so that links can be set before it wakes.
    static ClimbPoint& point(engine::GameObject& ledge, const std::string& name, engine::Vector3 position,
                             bool amount = false) {
        engine::GameObject& o = engine::GameObject::create(name);
        o.setActive(false);
        o.transform().setParent(&ledge.transform());
        o.transform().setPositionAndRotation(position, engine::Quaternion::euler(0, 180, 0));
        ClimbPoint& p = o.addComponent<ClimbPoint>();
        p.isAmountPoint = amount;
        return p;
    }

    // Steps until `done` holds; the frames stepped, or -1 when it does not within `limit` frames.
    template <class Done>
    int stepUntil(Done done, int limit = 300) {
        for (int f = 0; f < limit; ++f) {
            if (done()) return f;
            frames(1);
        }
        return done() ? limit : -1;
    }

    engine::Ref<engine::GameObject> player;
    engine::Ref<CombatController> controller;
    engine::Ref<VaultAndClimbManager> runner;
    engine::Ref<FreeClimbAndVault> trigger;
    engine::Ref<ClimbController> climb;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CharacterController> body;
    engine::Ref<InUpdate> inUpdate;
};

}  // namespace climbing_test
