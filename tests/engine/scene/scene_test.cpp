// Scenes and templates from data files, instantiation, and loading by build index.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/assets.h"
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
// Builds scenes and templates from data files and inline texts, then checks the resulting objects,
// their references and the messages logged for bad input. Scenes are opened through SceneManager,
// at once or at the end of a frame, or only parsed with detail::parseScene, and templates come
// from AssetDatabase, whose cache the fixture clears. Later tests write their own files to probe
// the nesting limit, and the last ones follow what systems hear of a scene and how a file is
// inspected without being opened.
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
    // The event list and the asset cache outlast a single test, so both are emptied; a cached
    // template would hide the loading that a test wants to see.
    SceneTest() : EngineTest(testConfig()) {
        events().clear();
        AssetDatabase::clearCache();
    }
    // Looks at the top level of the active scene only. It returns the first match, or an empty
    // reference when there is none.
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
    // The data gives alpha as a byte, and 128 / 255 is about 0.502, so the check allows for
    // rounding and does not expect exactly one half.
    EXPECT_NEAR(h->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(h->target.get(), other.get());
    EXPECT_EQ(h->targetTransform.get(), &other->transform());
    EXPECT_EQ(h->helper.get(), other->getComponent<Helper>().get());
    ASSERT_EQ(h->targets.size(), 2u);
    // The second entry leads back to the object that holds the list, so a reference may point at
    // its own owner.
    EXPECT_EQ(h->targets[1].get(), holderObj.get());
    EXPECT_EQ(h->step.name, "first");
    ASSERT_EQ(h->steps.size(), 2u);
    EXPECT_FLOAT_EQ(h->steps[1].weight, 2.0f);
    ASSERT_TRUE(h->module);
    EXPECT_EQ(h->module->loudness(), 3);
    ASSERT_EQ(h->modules.size(), 2u);
    // The loudness values differ, so they show that the elements kept their kind and their order.
    EXPECT_EQ(h->modules[0]->loudness(), 1);
    EXPECT_EQ(h->modules[1]->loudness(), 0);

    // Data listeners call named operations on the referenced objects, with their argument.
    h->onFire.persistent[0].method = "PingWith";
    h->onFire.invoke();
    EXPECT_EQ(other->getComponent<Helper>()->pings, 2);
    EXPECT_EQ(other->getComponent<Helper>()->lastArg, 4);
    // With no warnings, a field that was skipped or only partly read cannot hide behind a default
    // that happens to match.
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
}

TEST_F(SceneTest, BadDataIsReportedAndTheRestStillLoads) {
    // One text holds six separate mistakes: an unknown class, an unknown field, a text for a
    // number, an unknown mode, an id that does not exist, and an id whose object lacks the wanted
    // component. Each has its own message below, so one mistake must not stop the reading of the
    // next.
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
    // The id x does exist, but it names an object without a Helper, so this message differs from
    // the one for a missing id.
    EXPECT_TRUE(log.contains("'Plain' (GameObject) does not fit a field of engine::Ref<testing_support::Helper>"));
}

TEST_F(SceneTest, BytesAndEightBitColoursLoadFromNumbersArraysAndHexTexts) {
    // The first object uses the accepted forms. The second breaks them one by one: 256 is past the
    // byte range, two numbers are too few for a colour, and 300 is out of range for a channel.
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
    // Three numbers leave alpha at 255, while the eight hex digits of glow give all four channels:
    // 0A, 0B, 0C, 0D are 10, 11, 12, 13.
    EXPECT_EQ(p.tint, (Color32{1, 2, 3, 255}));
    EXPECT_EQ(p.glow, (Color32{10, 11, 12, 13}));
    const auto& q = *bad->getComponent<scene_test::Palette>();
    // A refused value leaves the field at its default instead of being wrapped or cut: 256 does
    // not turn into 255.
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
    // The target must be the hand of this instance, not the one in the template it was copied
    // from.
    EXPECT_EQ(h->target.get(), &hand->gameObject());
    EXPECT_EQ(h->helper.get(), hand->gameObject().getComponent<Helper>().get());
    EXPECT_EQ(h->targets[0].get(), z.get());
    EXPECT_EQ(h->count, 3);
    // This one points out of the instance to another object of the scene, so there is nothing to
    // remap it to.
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
    // The hand sits at (0, 1, 0) from its root, so a clone placed at (0, 0, 10) has it at (0, 1,
    // 10), just as the instance at x = 5 had it at (5, 1, 0).
    EXPECT_VEC3_NEAR(clone->transform().find("Hand")->position(), Vector3(0, 1, 10), 1e-5f);

    // The template itself never runs and is not found in the scene.
    Ref<GameObject> tmpl = AssetDatabase::loadPrefab("engine/holder_prefab.json");
    ASSERT_TRUE(tmpl);
    EXPECT_FALSE(tmpl->scene().isLoaded());
    // One hit for the scene's instance and one for its clone; the loaded template adds none.
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Enemy").size(), 2u);
}

TEST_F(SceneTest, AReferenceReachesAnObjectInsideATemplateInstanceByItsPath) {
    const std::string text = R"({"type": "Scene", "objects": [
        {"prefab": "engine/holder_prefab.json", "id": "z1", "name": "Zombie 1"},
        {"name": "Follower", "components": [{"type": "FieldHolder", "fields": {
            "targetTransform": "#z1/Hand", "target": "#z1/Nowhere"}}]}]})";
    std::string err;
    auto scene = detail::parseScene(text, "inline", &err);
    ASSERT_TRUE(scene) << err;
    Ref<FieldHolder> follower;
    Transform* hand = nullptr;
    // The parsed scene lists children as well as roots. It has not been opened, so the test walks
    // this list instead of asking the active scene.
    for (const auto& o : scene->objects) {
        if (o->name() == "Follower") follower = o->getComponent<FieldHolder>();
        if (o->name() == "Zombie 1") hand = o->transform().find("Hand");
    }
    ASSERT_TRUE(follower && hand);
    EXPECT_EQ(follower->targetTransform.get(), hand);
    // A path that leads nowhere leaves the field empty and is reported with the full text after
    // the hash sign, while the good path next to it still resolves.
    EXPECT_FALSE(follower->target);
    EXPECT_TRUE(log.contains("no object or component has the id 'z1/Nowhere'"));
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
    // The template's (1, 0, 0) is read as a local position under the parent at (0, 5, 0), which
    // gives (1, 5, 0). Keeping the world position would have given (1, 0, 0).
    EXPECT_VEC3_NEAR(c->transform().position(), Vector3(1, 5, 0), 1e-5f);
    EXPECT_EQ(events(), (std::vector<std::string>{"tmpl(Clone).awake", "tmpl(Clone).onEnable"}));
    // Given a component, instantiate clones the whole object it sits on and returns the matching
    // component of the clone.
    Ref<Recorder> rc = instantiate(tmpl.getComponent<Recorder>());
    ASSERT_TRUE(rc);
    EXPECT_NE(&rc->gameObject(), &tmpl);
    // A null source gives a null result and a message, not an exception.
    EXPECT_FALSE(instantiate(Ref<GameObject>()));
    EXPECT_TRUE(log.contains("null"));
}

TEST_F(SceneTest, AnAsynchronousLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    ASSERT_TRUE(SceneManager::loadBuildList("engine/build.json"));
    ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 0);
    AsyncOperation op = SceneManager::loadSceneAsync(1);
    ASSERT_TRUE(op.isValid());
    // Must be set before the first step, or the load would go on to switch scenes by itself.
    op.setAllowSceneActivation(false);
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        runtime.step();
        progress.push_back(op.progress());
    }
    // Progress grows by 0.3 a frame: 0.3 after the first, 0.9 after the third. It then stands at
    // 0.9, which is why the sixth reading equals the third.
    EXPECT_NEAR(progress[0], 0.3f, 1e-5f);
    EXPECT_NEAR(progress[2], 0.9f, 1e-5f);
    EXPECT_NEAR(progress[5], 0.9f, 1e-5f);
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 0);

    events().clear();
    op.setAllowSceneActivation(true);
    // One step is enough for the switch: the old scene's objects are destroyed and the new ones
    // wake within it.
    runtime.step();
    EXPECT_TRUE(op.isDone());
    EXPECT_FLOAT_EQ(op.progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 1);
    EXPECT_TRUE(root("Newcomer"));
    EXPECT_FALSE(root("A"));
    EXPECT_NE(std::find(events().begin(), events().end(), "A.onDestroy"), events().end());
    EXPECT_NE(std::find(events().begin(), events().end(), "Newcomer.awake"), events().end());
}

TEST_F(SceneTest, AFinishedAsynchronousLoadLeavesNoRecordAndItsHandleStillReadsDone) {
    ASSERT_TRUE(SceneManager::loadBuildList("engine/build.json"));
    ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());
    std::vector<AsyncOperation> loads;
    for (int i = 0; i < 6; ++i) {
        // Alternates between build indices 0 and 1, beginning with a reload of the scene that is
        // already open. Four frames are enough for a load to finish before the next begins.
        loads.push_back(SceneManager::loadSceneAsync(i % 2));
        frames(4);
    }
    // The records are gone, so the handles below have to answer from what they keep themselves.
    EXPECT_TRUE(detail::state().asyncLoads.empty());
    for (const AsyncOperation& op : loads) {
        EXPECT_TRUE(op.isDone());
        EXPECT_FLOAT_EQ(op.progress(), 1.0f);
        EXPECT_TRUE(op.allowSceneActivation());
    }
    // One that failed stays as it ended.
    const AsyncOperation broken = SceneManager::loadSceneAsync(2);
    frames(4);
    EXPECT_TRUE(broken.isDone());
    // The file behind index 2 is broken, so the load ends as done without reaching 1.0. Code that
    // waits on isDone must not take it as success.
    EXPECT_NEAR(broken.progress(), 0.9f, 1e-5f);
    EXPECT_FALSE(AsyncOperation().isValid());
    // A default handle belongs to no load, yet reading it is allowed and gives 0.
    EXPECT_FLOAT_EQ(AsyncOperation().progress(), 0.0f);
}

TEST_F(SceneTest, LoadingReplacesTheOpenSceneAtTheEndOfTheFrameAndKeepsKeptObjects) {
    ASSERT_TRUE(SceneManager::loadBuildList("engine/build.json"));
    ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());
    auto& keeper = GameObject::create("keeper");
    // Takes the object out of the fate of the open scene, so it is still found after the switch
    // below.
    SceneManager::dontDestroyOnLoad(keeper);
    Ref<GameObject> a = root("A");
    ASSERT_TRUE(SceneManager::loadScene(1));
    EXPECT_TRUE(a);  // not before the frame ends
    runtime.step();
    EXPECT_FALSE(a);
    EXPECT_TRUE(GameObject::find("keeper"));
    EXPECT_TRUE(GameObject::find("Newcomer"));
}

TEST_F(SceneTest, TemplatesOnACycleFailWithTheChainNamedAndLeaveNothingBehind) {
    struct Case {
        std::string path;
        std::string chain;
    };
    const std::vector<Case> cases = {
        {"engine/cycle_self.json", "engine/cycle_self.json -> engine/cycle_self.json"},
        {"engine/cycle_a.json", "engine/cycle_a.json -> engine/cycle_b.json -> engine/cycle_a.json"},
        {"engine/cycle_b.json", "engine/cycle_b.json -> engine/cycle_a.json -> engine/cycle_b.json"},
        {"engine/cycle_field.json", "engine/cycle_field.json -> engine/cycle_field.json"},  // through a field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log.clear();
        // Counted before the attempt, so that a half-built template left in the store would show
        // as a higher number afterwards.
        const size_t assets = AssetStore::count();
        EXPECT_FALSE(AssetDatabase::loadPrefab(c.path));
        // The chain begins with the file that was asked for and ends where it closes, so the same
        // two-file loop reads differently from cycle_a and from cycle_b.
        EXPECT_TRUE(log.contains("Assets include each other: " + c.chain));
        EXPECT_EQ(AssetStore::count(), assets);
    }

    // A file that instances a template on a cycle loads without that instance, as with any broken asset.
    log.clear();
    std::string err;
    auto scene = detail::parseScene(R"({"type": "Scene", "objects": [
        {"prefab": "engine/cycle_a.json"}, {"name": "Plain", "children": [{"prefab": "engine/holder_prefab.json"}]}]})",
                                    "inline", &err);
    ASSERT_TRUE(scene);
    std::vector<std::string> names;
    for (const auto& o : scene->objects) names.push_back(o->name());
    // The instance on the cycle leaves no empty object in its place, and the sound template under
    // Plain is still built, with parents listed before their children.
    EXPECT_EQ(names, (std::vector<std::string>{"Plain", "Zombie", "Hand"}));
    EXPECT_TRUE(log.contains("Assets include each other"));
}

// Scene and template files nesting objects `levels` deep, written to a folder of their own.
class NestingTest : public SceneTest {
protected:
    // The folder is a member, so it is initialised before this body runs and the path is ready.
    NestingTest() { std::filesystem::create_directories(folder); }
    ~NestingTest() override { std::filesystem::remove_all(folder); }

    // A chain of `levels` objects named L1, L2, ...; `innermost` (an object) hangs below the last.
    static std::string chain(int levels, const std::string& innermost = "") {
        // Openers and closers grow in step, so the text stays balanced at any depth. With 2
        // levels, L1 has L2 as its one child, and the innermost text, if given, stands in the
        // children list of L2.
        std::string open, close;
        for (int i = 1; i <= levels; ++i) {
            open += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
            close += "]}";
        }
        return open + innermost + close;
    }
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // when the path is returned. An existing file of that name is overwritten.
    std::string write(const std::string& name, const std::string& text) const {
        const std::string path = (folder / name).string();
        std::ofstream(path) << text;
        return path;
    }
    std::string scene(const std::string& name, const std::string& objects) const {
        return write(name, R"({"type": "Scene", "objects": [)" + objects + "]}");
    }

    // The process id keeps test processes that run at the same time from writing to, or removing,
    // each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("scene-nesting-" + std::to_string(::getpid()));
};

TEST_F(NestingTest, AFileLoadsUpToTheDepthLimitAndIsRefusedBeyondIt) {
    struct Case {
        int levels;
        bool loads;
    };
    // The first two cases sit on either side of the limit. The third is far beyond it, and must
    // end in the same message rather than exhaust the stack.
    for (const Case c : {Case{kMaxObjectDepth, true}, Case{kMaxObjectDepth + 1, false}, Case{20000, false}}) {
        SCOPED_TRACE(c.levels);
        log.clear();
        const Scene opened = SceneManager::openScene(scene("deep.json", chain(c.levels)));
        EXPECT_EQ(opened.isValid(), c.loads);
        if (c.loads) {
            // Loading is not the whole test: the deepest allowed hierarchy must also get through
            // the frame loop without an error.
            frames(2);
            Ref<GameObject> deepest = GameObject::find("L" + std::to_string(c.levels));
            ASSERT_TRUE(deepest);
            EXPECT_TRUE(deepest->activeInHierarchy());
            EXPECT_EQ(log.count(LogLevel::Error), 0);
        } else {
            EXPECT_TRUE(log.contains("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels"));
        }
    }
}

TEST_F(NestingTest, TheLevelsOfAnInstancedTemplateCount) {
    const int templateLevels = 10;
    const std::string tmpl = write("deep_prefab.json", R"({"type": "Prefab", "root": )" + chain(templateLevels) + "}");
    const std::string instance = R"({"prefab": ")" + tmpl + R"("})";
    struct Case {
        int above;         // levels above the instance
        bool cachedFirst;  // the template loaded on its own before
        bool loads;
    };
    // The template's root counts as a level too: with this many levels above it, its 10 levels end
    // exactly at the limit, and one more above is too many.
    const int fits = kMaxObjectDepth - templateLevels;
    for (const Case c : {Case{fits, false, true}, Case{fits, true, true}, Case{fits + 1, false, false},
                         Case{fits + 1, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.above << " levels above, cached first " << c.cachedFirst);
        // The previous pass left the template cached, which would make the cases that are meant to
        // start without it the same as the others.
        AssetDatabase::clearCache();
        if (c.cachedFirst) {
            // A cached template is not read again with the file that uses it, so its depth has to
            // be counted from the finished objects as well.
            ASSERT_TRUE(AssetDatabase::loadPrefab(tmpl));
        }
        log.clear();
        EXPECT_EQ(SceneManager::openScene(scene("holder.json", chain(c.above, instance))).isValid(), c.loads);
        // The template on its own stays loadable whichever way the file fared.
        EXPECT_TRUE(AssetDatabase::loadPrefab(tmpl));
    }
}

// The deepest stack the builder reaches: every level is a template file of its own, built while the
// one above it is.
TEST_F(NestingTest, TemplatesInstancingTemplatesLoadUpToTheLimit) {
    std::string top;
    // Works from the innermost file outwards, because a file needs the path of the one below it.
    // The first has no children, and after the loop top is the path of T1, which stands above all
    // the others.
    for (int level = kMaxObjectDepth; level >= 1; --level) {
        const std::string name = "T" + std::to_string(level);
        const std::string below = top.empty() ? "" : R"({"prefab": ")" + top + R"("})";
        top = write(name + ".json", R"({"type": "Prefab", "root": {"name": ")" + name + R"(", "children": [)" + below + "]}}");
    }
    const std::string instance = R"({"prefab": ")" + top + R"("})";
    ASSERT_TRUE(SceneManager::openScene(scene("at_limit.json", instance)).isValid());
    EXPECT_TRUE(GameObject::find("T" + std::to_string(kMaxObjectDepth)));
    EXPECT_EQ(log.count(LogLevel::Error), 0);

    // Without this the templates would come from the cache, and the second load would not build
    // them inside one another again.
    AssetDatabase::clearCache();
    // One plain object above the stack adds the single level that goes past the limit.
    EXPECT_FALSE(SceneManager::openScene(scene("past_limit.json", chain(1, instance))).isValid());
}

TEST_F(SceneTest, ASceneFileThatCannotBeReadSaysWhy) {
    struct Case {
        std::string path;
        std::string why;
    };
    // All three end in an invalid scene, so only the message tells a folder, a missing file and
    // unreadable contents apart.
    for (const Case& c : {Case{"engine", "is a folder"}, Case{"engine/no_such_scene.json", "there is no file"},
                          Case{"engine/broken.json", "not valid JSON"}}) {
        SCOPED_TRACE(c.path);
        log.clear();
        EXPECT_FALSE(SceneManager::openScene(c.path).isValid());
        EXPECT_TRUE(log.contains(c.why));
    }
}

TEST_F(SceneTest, ABadBuildIndexOrABrokenSceneFileFailsWithoutStoppingTheGame) {
    ASSERT_TRUE(SceneManager::loadBuildList("engine/build.json"));
    ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());
    // An index outside the build list is refused on the spot, by both ways of loading.
    EXPECT_FALSE(SceneManager::loadScene(7));
    EXPECT_FALSE(SceneManager::loadSceneAsync(-1).isValid());
    EXPECT_TRUE(log.contains("build index 7"));
    // True means only that the request was taken. The contents are found to be broken during the
    // step, and the open scene must not have been given up by then.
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
        // The name is written only if the reported handle is that of the active scene, and a
        // question mark otherwise. The expected lines therefore also prove that the scene is
        // already active in both callbacks.
        events().push_back(std::string(what) + " " + (active.handle() == handle ? active.name() : "?"));
    }
};

TEST_F(SceneTest, SystemsHearASceneOpeningBeforeItsObjectsWakeAndLoadedAfter) {
    // Asking for the system creates it, and it has to exist before the scene opens to hear of it.
    runtime.system<SceneListener>();
    ASSERT_TRUE(SceneManager::openScene("engine/lifecycle_order.json").isValid());
    ASSERT_GE(events().size(), 3u);
    EXPECT_EQ(events().front(), "opening Lifecycle");
    // Directly after the opening note comes the first script, so nothing wakes before the systems
    // have been told.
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
    // The callback gets root objects only: the child of A shows up as a count and not as an entry.
    // The inactive root is visited like the others.
    EXPECT_EQ(seen, (std::vector<std::string>{"A 1", "C 0", "Off (inactive) 0"}));
    EXPECT_TRUE(events().empty());  // no script woke
    EXPECT_EQ(SceneManager::activeScene(), open);
    // The inspected objects do not join the open scene, so a lookup by name does not see them even
    // though they were built.
    EXPECT_FALSE(GameObject::find("A"));

    // For a file that cannot be read the callback must not be called at all, so a call counts as a
    // failure.
    EXPECT_FALSE(SceneManager::inspectScene("engine/none.json", [&](GameObject&) { ADD_FAILURE(); }));
    EXPECT_TRUE(log.contains("Cannot read scene 'engine/none.json'"));
}

}  // namespace
