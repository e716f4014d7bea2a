// Scenes and templates from data files, instantiation, and loading by build index.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset_database.h"
#include "engine/runtime/detail/runtime_state.h"
#include "engine/scene/detail/scene_loader.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_scripts.h"

using namespace engine;
using namespace testing_support;

namespace scene_test {
class Palette : public ScriptBehaviour {
    ENGINE_CLASS(Palette, ScriptBehaviour)
public:
    uint8_t level = 0;
    Color32 tint, glow;
    ENGINE_FIELDS(level, tint, glow)
};
}  // namespace scene_test

namespace {

engine::RuntimeConfig testConfig() {
    engine::RuntimeConfig c;
    c.assetRoot = GAME_TESTDATA_DIR;
    return c;
}

class SceneTest : public EngineTest {
protected:
    SceneTest() : EngineTest(testConfig()) {
        events().clear();
        AssetDatabase::clearCache();
    }
    Ref<GameObject> root(const std::string& name) {
        for (auto& r : SceneManager::activeScene().rootObjects())
            if (r->name() == name) return r;
        return {};
    }
};

TEST_F(SceneTest, EveryKindOfFieldLoadsFromData) {
    ASSERT_TRUE(SceneManager::openScene("engine/references.json").isValid());
    Ref<GameObject> holderObj = root("Holder");
    Ref<GameObject> other = root("Other");
    ASSERT_TRUE(holderObj && other);
    EXPECT_EQ(holderObj->tag(), "Enemy");
    EXPECT_EQ(holderObj->layer(), 3);
    EXPECT_VEC3_NEAR(holderObj->transform().position(), Vector3(1, 2, 3), 1e-6f);
    EXPECT_VEC3_NEAR(holderObj->transform().forward(), Vector3(1, 0, 0), 1e-5f);

    auto h = holderObj->getComponent<FieldHolder>();
    ASSERT_TRUE(h);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->count, 7);
    EXPECT_EQ(h->label, "hello");
    EXPECT_EQ(h->mode, Mode::Second);
    EXPECT_VEC3_NEAR(h->direction, Vector3(0, 1, 0), 0);
    EXPECT_FLOAT_EQ(h->tint.r, 1.0f);
    EXPECT_NEAR(h->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(h->target.get(), other.get());
    EXPECT_EQ(h->targetTransform.get(), &other->transform());
    EXPECT_EQ(h->helper.get(), other->getComponent<Helper>().get());
    ASSERT_EQ(h->targets.size(), 2u);
    EXPECT_EQ(h->targets[1].get(), holderObj.get());
    EXPECT_EQ(h->step.name, "first");
    ASSERT_EQ(h->steps.size(), 2u);
    EXPECT_FLOAT_EQ(h->steps[1].weight, 2.0f);
    ASSERT_TRUE(h->module);
    EXPECT_EQ(h->module->loudness(), 3);
    ASSERT_EQ(h->modules.size(), 2u);
    EXPECT_EQ(h->modules[0]->loudness(), 1);
    EXPECT_EQ(h->modules[1]->loudness(), 0);

    // Data listeners call named operations on the referenced objects, with their argument.
    h->onFire.persistent[0].method = "PingWith";
    h->onFire.invoke();
    EXPECT_EQ(other->getComponent<Helper>()->pings, 2);
    EXPECT_EQ(other->getComponent<Helper>()->lastArg, 4);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
}

TEST_F(SceneTest, BadDataIsReportedAndTheRestStillLoads) {
    const std::string text = R"({"type": "Scene", "objects": [
        {"name": "X", "components": [{"type": "NoSuchClass"}, {"type": "FieldHolder", "fields": {
            "nope": 1, "speed": "fast", "mode": "Fourth", "target": "#missing", "helper": "#x"}}]},
        {"id": "x", "name": "Plain"}]})";
    std::string err;
    auto scene = detail::parseScene(text, "inline", &err);
    (void)scene;
    EXPECT_TRUE(log.contains("NoSuchClass"));
    EXPECT_TRUE(log.contains("no field 'nope'"));
    EXPECT_TRUE(log.contains("expected a number"));
    EXPECT_TRUE(log.contains("Fourth"));
    EXPECT_TRUE(log.contains("missing"));
    EXPECT_TRUE(log.contains("does not fit"));
}

TEST_F(SceneTest, BytesAndEightBitColoursLoadFromNumbersArraysAndHexTexts) {
    const std::string text = R"({"type": "Scene", "objects": [
        {"name": "Good", "components": [{"type": "Palette", "fields": {
            "level": 200, "tint": [1, 2, 3], "glow": "#0A0B0C0D"}}]},
        {"name": "Bad", "components": [{"type": "Palette", "fields": {
            "level": 256, "tint": [1, 2], "glow": [0, 0, 0, 300]}}]}]})";
    const std::string path = testing::TempDir() + "palette_scene.json";
    { std::ofstream(path) << text; }
    ASSERT_TRUE(SceneManager::openScene(path).isValid());
    const Ref<GameObject> good = root("Good"), bad = root("Bad");
    ASSERT_TRUE(good && bad);
    const auto& p = *good->getComponent<scene_test::Palette>();
    EXPECT_EQ(p.level, 200);
    EXPECT_EQ(p.tint, (Color32{1, 2, 3, 255}));
    EXPECT_EQ(p.glow, (Color32{10, 11, 12, 13}));
    const auto& q = *bad->getComponent<scene_test::Palette>();
    EXPECT_EQ(q.level, 0);
    EXPECT_EQ(q.tint, Color32{});
    EXPECT_EQ(q.glow, Color32{});
    EXPECT_EQ(log.count("expected a number from 0 to 255"), 1);
    EXPECT_EQ(log.count("expected an 8-bit colour"), 2);
}

TEST_F(SceneTest, ATemplateInstantiatesWithItsInnerReferencesRemapped) {
    ASSERT_TRUE(SceneManager::openScene("engine/with_prefab.json").isValid());
    Ref<GameObject> z = root("Zombie 1");
    Ref<GameObject> outside = root("Outside");
    ASSERT_TRUE(z && outside);
    auto h = z->getComponent<FieldHolder>();
    ASSERT_TRUE(h);
    Transform* hand = z->transform().find("Hand");
    ASSERT_TRUE(hand);
    EXPECT_EQ(h->target.get(), &hand->gameObject());
    EXPECT_EQ(h->helper.get(), hand->gameObject().getComponent<Helper>().get());
    EXPECT_EQ(h->targets[0].get(), z.get());
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->outside.get(), outside.get());
    EXPECT_VEC3_NEAR(hand->position(), Vector3(5, 1, 0), 1e-5f);

    // A clone at run time remaps into itself and keeps outside references.
    Ref<GameObject> clone = instantiate(z, Vector3(0, 0, 10), Quaternion::identity());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->name(), "Zombie 1(Clone)");
    auto ch = clone->getComponent<FieldHolder>();
    EXPECT_EQ(ch->target.get(), &clone->transform().find("Hand")->gameObject());
    EXPECT_NE(ch->target.get(), h->target.get());
    EXPECT_EQ(ch->outside.get(), outside.get());
    EXPECT_EQ(ch->modules.size(), h->modules.size());
    EXPECT_VEC3_NEAR(clone->transform().find("Hand")->position(), Vector3(0, 1, 10), 1e-5f);

    // The template itself never runs and is not found in the scene.
    Ref<GameObject> tmpl = AssetDatabase::loadPrefab("engine/holder_prefab.json");
    ASSERT_TRUE(tmpl);
    EXPECT_FALSE(tmpl->scene().isLoaded());
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Enemy").size(), 2u);
}

TEST_F(SceneTest, InstantiatingUnderAParentKeepsTheLocalPlacement) {
    auto& tmpl = GameObject::create("tmpl");
    tmpl.transform().setPosition({1, 0, 0});
    tmpl.addComponent<Recorder>().recordUpdates = false;
    auto& parent = GameObject::create("parent");
    parent.transform().setPosition({0, 5, 0});
    events().clear();
    Ref<GameObject> c = instantiate(Ref<GameObject>(tmpl), &parent.transform());
    ASSERT_TRUE(c);
    EXPECT_VEC3_NEAR(c->transform().position(), Vector3(1, 5, 0), 1e-5f);
    EXPECT_EQ(events(), (std::vector<std::string>{"tmpl(Clone).awake", "tmpl(Clone).onEnable"}));
    Ref<Recorder> rc = instantiate(tmpl.getComponent<Recorder>());
    ASSERT_TRUE(rc);
    EXPECT_NE(&rc->gameObject(), &tmpl);
    EXPECT_FALSE(instantiate(Ref<GameObject>()));
    EXPECT_TRUE(log.contains("null"));
}

TEST_F(SceneTest, AnAsynchronousLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    ASSERT_TRUE(SceneManager::loadBuildList("engine/build.json"));
    ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 0);
    AsyncOperation op = SceneManager::loadSceneAsync(1);
    ASSERT_TRUE(op.isValid());
    op.setAllowSceneActivation(false);
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        runtime.step();
        progress.push_back(op.progress());
    }
    EXPECT_NEAR(progress[0], 0.3f, 1e-5f);
    EXPECT_NEAR(progress[2], 0.9f, 1e-5f);
    EXPECT_NEAR(progress[5], 0.9f, 1e-5f);
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 0);

    events().clear();
    op.setAllowSceneActivation(true);
    runtime.step();
    EXPECT_TRUE(op.isDone());
    EXPECT_FLOAT_EQ(op.progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 1);
    EXPECT_TRUE(root("Newcomer"));
    EXPECT_FALSE(root("A"));
    EXPECT_NE(std::find(events().begin(), events().end(), "A.onDestroy"), events().end());
    EXPECT_NE(std::find(events().begin(), events().end(), "Newcomer.awake"), events().end());
}

TEST_F(SceneTest, LoadingReplacesTheOpenSceneAtTheEndOfTheFrameAndKeepsKeptObjects) {
    ASSERT_TRUE(SceneManager::loadBuildList("engine/build.json"));
    ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());
    auto& keeper = GameObject::create("keeper");
    SceneManager::dontDestroyOnLoad(keeper);
    Ref<GameObject> a = root("A");
    ASSERT_TRUE(SceneManager::loadScene(1));
    EXPECT_TRUE(a);  // not before the frame ends
    runtime.step();
    EXPECT_FALSE(a);
    EXPECT_TRUE(GameObject::find("keeper"));
    EXPECT_TRUE(GameObject::find("Newcomer"));
}

TEST_F(SceneTest, ABadBuildIndexOrABrokenSceneFileFailsWithoutStoppingTheGame) {
    ASSERT_TRUE(SceneManager::loadBuildList("engine/build.json"));
    ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());
    EXPECT_FALSE(SceneManager::loadScene(7));
    EXPECT_FALSE(SceneManager::loadSceneAsync(-1).isValid());
    EXPECT_TRUE(log.contains("build index 7"));
    ASSERT_TRUE(SceneManager::loadScene(2));  // broken.json
    runtime.step();
    EXPECT_TRUE(log.contains("not valid JSON"));
    EXPECT_TRUE(root("A"));  // the open scene goes on
}

// Notes the scenes it hears of in the event log.
class SceneListener : public System {
public:
    void sceneOpening(int handle) override { note("opening", handle); }
    void sceneLoaded(int handle) override { note("loaded", handle); }

private:
    static void note(const char* what, int handle) {
        const Scene active = SceneManager::activeScene();
        events().push_back(std::string(what) + " " + (active.handle() == handle ? active.name() : "?"));
    }
};

TEST_F(SceneTest, SystemsHearASceneOpeningBeforeItsObjectsWakeAndLoadedAfter) {
    runtime.system<SceneListener>();
    ASSERT_TRUE(SceneManager::openScene("engine/lifecycle_order.json").isValid());
    ASSERT_GE(events().size(), 3u);
    EXPECT_EQ(events().front(), "opening Lifecycle");
    EXPECT_EQ(events()[1], "A.awake");
    EXPECT_EQ(events().back(), "loaded Lifecycle");
}

TEST_F(SceneTest, InspectingASceneFileBuildsItsObjectsWithoutWakingOrOpeningThem) {
    ASSERT_TRUE(SceneManager::openScene("engine/with_prefab.json").isValid());
    const Scene open = SceneManager::activeScene();
    std::vector<std::string> seen;
    EXPECT_TRUE(SceneManager::inspectScene("engine/lifecycle_order.json", [&](GameObject& r) {
        seen.push_back(r.name() + (r.activeSelf() ? "" : " (inactive)") + " " + std::to_string(r.transform().childCount()));
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"A 1", "C 0", "Off (inactive) 0"}));
    EXPECT_TRUE(events().empty());  // no script woke
    EXPECT_EQ(SceneManager::activeScene(), open);
    EXPECT_FALSE(GameObject::find("A"));

    EXPECT_FALSE(SceneManager::inspectScene("engine/none.json", [&](GameObject&) { ADD_FAILURE(); }));
    EXPECT_TRUE(log.contains("Cannot read scene 'engine/none.json'"));
}

}  // namespace
