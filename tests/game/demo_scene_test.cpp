// The dismemberment demonstration scene: its stored characters follow the zombie's body, and, played
// from the menu with its scripted input through the engine's own input, clicks blow one character
// apart, cut another (a ragdoll limb and cut faces with decals), start a ragdoll and reset them all,
// while the overlay shows the pools and the chunks fall and come to rest on the ground.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "dismemberment/GUIProfiler.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/RendvaneAPI.h"
#include "dismemberment/submodules/SubModuleDecal.h"
#include "engine/input/input.h"
#include "engine/input/input_timeline.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/overlay.h"
#include "shared/tools/QMPool.h"
#include "tests/game/game_test_support.h"
#include "tests/support/demo_character.h"
#include "tests/support/game_settings.h"
#include "tests/support/zombie_body.h"

using namespace engine;
using Quillmarsh::Rendvane::GUIProfiler;
using Quillmarsh::Rendvane::Rendvane;
using Quillmarsh::Rendvane::RendvaneAPI;
using Quillmarsh::Rendvane::SubModuleDecal;

namespace {

constexpr int kDemoScene = 10;  // its place in the build list

nlohmann::json stored(const char* file) {
    std::ifstream in(std::string(GAME_ASSET_DIR) + "/" + file);
    return nlohmann::json::parse(in, nullptr, false);
}

class DemoSceneTest : public game_test::GameTest {
protected:
    DemoSceneTest() : GameTest(game_test::config(3, GAME_ASSET_DIR)) {}
    void SetUp() override { testing_support::installGameSettings(); }
    bool runUntilScene(int buildIndex, int limit) {
        return until([&] { return SceneManager::activeScene().buildIndex() == buildIndex; }, limit) >= 0;
    }
    static Ref<Rendvane> character(const char* name) {
        const Ref<GameObject> o = GameObject::find(name);
        return o ? o->getComponent<Rendvane>() : Ref<Rendvane>();
    }
};

TEST_F(DemoSceneTest, TheStoredCharactersFollowTheZombiesBody) {
    const nlohmann::json zombie = testing_support::makeZombieBodyFiles().prefab;
    EXPECT_EQ(stored(testing_support::kDemoCharacterFile),
              nlohmann::json::parse(testing_support::makeDemoCharacterPrefab(zombie, "Default").dump()))
        << "run store_zombie_body on the asset folder";
    EXPECT_EQ(stored(testing_support::kDemoRagdollCharacterFile),
              nlohmann::json::parse(testing_support::makeDemoCharacterPrefab(zombie, "Enemy").dump()));
}

// Where the scripted input clicks: the screen points of the bones (run with --gtest_also_run_disabled_tests).
TEST_F(DemoSceneTest, DISABLED_PrintTheBonesScreenPoints) {
    ASSERT_TRUE(SceneManager::loadBuildList("build.json"));
    ASSERT_TRUE(SceneManager::openBuildIndex(kDemoScene).isValid());
    frames(2);
    const Ref<Camera> camera = Camera::main();
    ASSERT_TRUE(camera);
    for (const char* name : {"Left Character", "Middle Character", "Right Character"})
        for (const auto& bone : character(name)->bones) {
            const Vector3 p = camera->worldToScreenPoint(bone->gameObject().getComponent<Collider>()->bounds().center);
            std::printf("%s %s: %.0f %.0f\n", name, bone->name().c_str(), p.x, p.y);
        }
}

TEST_F(DemoSceneTest, TheMenuLeadsToTheDemoThatTheScriptedInputPlaysThrough) {
    ASSERT_TRUE(SceneManager::loadBuildList("build.json"));
    std::unique_ptr<InputTimeline> timeline = InputTimeline::load(GAME_ASSET_DIR "/input/demo.json");
    ASSERT_TRUE(timeline);
    Input::setSource(std::move(timeline));
    ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());
    ASSERT_TRUE(runUntilScene(1, 60)) << "the intro's skip leads to the menu";
    ASSERT_TRUE(runUntilScene(kDemoScene, 60)) << "the menu's Demo button";
    frames(1);
    const Ref<Rendvane> left = character("Left Character"), middle = character("Middle Character"),
                        right = character("Right Character");
    ASSERT_TRUE(left && middle && right);
    EXPECT_EQ(RendvaneAPI::ActiveRendvanes(), 3);
    ASSERT_TRUE(findObjectOfType<GUIProfiler>());

    // The right click blows the middle character apart; its chunks fall and come to rest.
    ASSERT_GE(until([&] { return middle->exploded; }, 120), 0);
    const std::vector<Ref<GameObject>> chunks = middle->GetCreatedObjects();
    EXPECT_GE(chunks.size(), 8u);
    // The left clicks cut the left character twice and the right one's arm off as a ragdoll.
    ASSERT_GE(until([&] { return left->usedBonesClasses.size() >= 2 && right->ragdollActive; }, 240), 0);
    EXPECT_FALSE(left->GetCreatedObjects().empty());
    EXPECT_FALSE(right->GetCreatedObjects().empty());
    // The cut faces carry their decals: the body mask is marked.
    auto* decal = left->GetSubModuleCut<SubModuleDecal>();
    ASSERT_TRUE(decal && decal->centerMeshApplied);
    EXPECT_TRUE(left->decalMaterialAdded);

    frames(120);
    int resting = 0;
    for (const Ref<GameObject>& chunk : chunks) {
        if (!chunk || !chunk->activeInHierarchy()) continue;
        const Ref<Rigidbody> body = chunk->getComponent<Rigidbody>();
        // The chunk's mesh lies in the character's space: where it shows is its renderer's bounds.
        const Ref<Renderer> shown = chunk->getComponent<Renderer>();
        const float y = shown ? shown->bounds().center.y : chunk->transform().position().y;
        if (body && y > -0.2f && y < 0.8f && body->velocity().magnitude() < 0.3f) ++resting;
    }
    EXPECT_GE(resting, 4) << "chunks at rest on the ground";
    EXPECT_GT(findObjectOfType<GUIProfiler>()->poolCountActive, 0);

    // The ragdoll key, then the reset key makes everyone whole.
    ASSERT_GE(until([&] { return left->ragdollActive; }, 200), 0);
    ASSERT_GE(until([&] { return !middle->exploded && !left->ragdollActive && !right->ragdollActive; }, 300), 0);
    EXPECT_TRUE(left->GetCreatedObjects().empty() && middle->GetCreatedObjects().empty());
    EXPECT_TRUE(left->usedBonesClasses.empty());
    // The second round: an explosion and a cut after the reset.
    ASSERT_GE(until([&] { return left->exploded && !middle->usedBonesClasses.empty(); }, 200), 0);
    ASSERT_GE(until([&] { return !left->exploded; }, 300), 0);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
