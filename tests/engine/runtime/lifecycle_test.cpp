// The frame loop's order and the lifecycle of scripts: wake, enable, start, update, disable, destroy.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_scripts.h"

using namespace engine;
using testing_support::events;
using testing_support::Recorder;

namespace {

// Drives the runtime frame by frame and compares the callbacks that scripts report with the
// expected order. Recorder and the small script classes below append lines to the list behind
// events(), which outlives a single test, so the fixture empties it and many tests clear it again
// to drop wake-up lines. Objects come from a data file or from create and addComponent, then
// step() or frames() advances time by 1/60 s a frame unless a test passes its own length.
engine::RuntimeConfig testConfig() {
    engine::RuntimeConfig c;
    c.assetRoot = GAME_TESTDATA_DIR;
    return c;
}

class LifecycleTest : public testing_support::EngineTest {
protected:
    LifecycleTest() : EngineTest(testConfig()) { events().clear(); }
};

std::vector<std::string> without(const std::vector<std::string>& v, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& e : v)
        if (e.find(part) == std::string::npos) out.push_back(e);
    return out;
}

TEST_F(LifecycleTest, SceneFromDataWakesEverythingBeforeAnyStart) {
    ASSERT_TRUE(SceneManager::openScene("engine/lifecycle_order.json").isValid());
    // Waking goes object by object, awake then onEnable, and is complete when openScene returns,
    // before a frame has run.
    EXPECT_EQ(events(), (std::vector<std::string>{"A.awake", "A.onEnable", "B.awake", "B.onEnable", "C.awake",
                                                  "C.onEnable"}));
    events().clear();
    runtime.step();
    // Fixed steps depend on accumulated time and onGUI is a pass of its own; without them the list
    // shows that all starts come before the first update, and all updates before the first
    // lateUpdate.
    const auto firstFrame = without(without(events(), "fixedUpdate"), "onGUI");
    EXPECT_EQ(firstFrame, (std::vector<std::string>{"A.start", "B.start", "C.start", "A.update", "B.update",
                                                    "C.update", "A.lateUpdate", "B.lateUpdate", "C.lateUpdate"}));
}

class Phases : public ScriptBehaviour {
    ENGINE_CLASS(Phases, ScriptBehaviour)
protected:
    void start() override { startRoutine(run()); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onGUI() override { note("onGUI"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* s) {
        if (recording) events().push_back(s);
    }
    // Started in frame 1, it resumes in frame 2 and switches recording on. In the frame after that
    // it notes its two resumption points and asks for destruction, which puts onDisable and
    // onDestroy last. The loop does not come round again, because the owner is gone by the next
    // frame.
    Routine run() {
        co_await Wait::frame();
        recording = true;
        for (;;) {
            co_await Wait::frame();
            note("routine");
            co_await Wait::endOfFrame();
            note("endOfFrame");
            destroy(gameObject());
        }
    }
    bool recording = false;
};

TEST_F(LifecycleTest, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    GameObject::create("phases").addComponent<Phases>();
    frames(2);
    // Recording went on in the middle of frame 2, after update, so the later passes of that frame
    // have already left entries that must go.
    events().clear();
    // A 0.02 s fixed step at 60 frames per second: the frame after 0.0333 s of fixed time is due.
    runtime.step(0.02f);
    EXPECT_EQ(events(), (std::vector<std::string>{"fixedUpdate", "update", "routine", "lateUpdate", "onGUI",
                                                  "endOfFrame", "onDisable", "onDestroy"}));
}

TEST_F(LifecycleTest, DeactivationDisablesAndReactivationEnablesWithoutASecondWakeOrStart) {
    auto& go = GameObject::create("X");
    go.addComponent<Recorder>().recordUpdates = false;
    runtime.step();
    go.setActive(false);
    // Switching off and on again without a frame in between still gives both callbacks, in that
    // order.
    go.setActive(true);
    runtime.step();
    EXPECT_EQ(events(), (std::vector<std::string>{"X.awake", "X.onEnable", "X.start", "X.onDisable", "X.onEnable"}));
}

TEST_F(LifecycleTest, AnInactiveObjectWakesOnlyWhenFirstActivated) {
    ASSERT_TRUE(SceneManager::openScene("engine/lifecycle_order.json").isValid());
    Ref<GameObject> off;
    // The root list also holds inactive objects, which is how the test gets at one that has not
    // woken.
    for (auto& r : SceneManager::activeScene().rootObjects())
        if (r->name() == "Off") off = r;
    ASSERT_TRUE(off);
    EXPECT_EQ(std::count(events().begin(), events().end(), "Off.awake"), 0);
    off->setActive(true);
    // No step comes before this check: waking happens inside setActive.
    EXPECT_EQ(std::count(events().begin(), events().end(), "Off.awake"), 1);
}

TEST_F(LifecycleTest, ADisabledScriptWakesButStartsOnlyOnceEnabled) {
    auto& go = GameObject::create("D");
    auto& r = go.addComponent<Recorder>();
    r.recordUpdates = false;
    // addComponent has already woken and enabled the script, so this adds onDisable to the list,
    // while start, which waits for a frame, is held back until the script is enabled again.
    r.setEnabled(false);
    runtime.step();
    EXPECT_EQ(events(), (std::vector<std::string>{"D.awake", "D.onEnable", "D.onDisable"}));
    events().clear();
    r.setEnabled(true);
    runtime.step();
    EXPECT_EQ(events(), (std::vector<std::string>{"D.onEnable", "D.start"}));
}

class Thrower : public ScriptBehaviour {
    ENGINE_CLASS(Thrower, ScriptBehaviour)
protected:
    void update() override {
        Ref<GameObject> missing;
        missing->setActive(false);  // raises
    }
};

TEST_F(LifecycleTest, AnErrorInOneScriptIsLoggedAndTheOthersStillRun) {
    GameObject::create("bad").addComponent<Thrower>();
    GameObject::create("good").addComponent<Recorder>();
    frames(2);
    EXPECT_EQ(std::count(events().begin(), events().end(), "good.update"), 2);
    // Two frames give two messages: an error ends that one call but does not take the script out
    // of later frames.
    EXPECT_EQ(log.count("Thrower.update raised"), 2);
}

// A script class without per-frame callbacks, and subclasses that add them: the passes learn what a
// class lacks by type, so a subclass, declared with ENGINE_CLASS or not, still gets its callbacks.
class Quiet : public ScriptBehaviour {
    ENGINE_CLASS(Quiet, ScriptBehaviour)
};
class Chatty : public Quiet {
    ENGINE_CLASS(Chatty, Quiet)
protected:
    void update() override { events().push_back(name() + ".update"); }
};
class PlainChatty : public Quiet {
protected:
    void lateUpdate() override { events().push_back(name() + ".lateUpdate"); }
    void onGUI() override { events().push_back(name() + ".onGUI"); }
};

TEST_F(LifecycleTest, SubclassesGetTheCallbacksTheirBaseClassLacks) {
    GameObject::create("q1").addComponent<Quiet>();
    GameObject::create("q2").addComponent<Quiet>();
    // Two frames with Quiet objects alone let the passes learn what Quiet lacks before a subclass
    // object appears. If that knowledge were applied to subclasses too, the callbacks expected
    // below would be missing.
    frames(2);
    GameObject::create("chatty").addComponent<Chatty>();
    GameObject::create("plain").addComponent<PlainChatty>();
    GameObject::create("q3").addComponent<Quiet>();
    Ref<GameObject> late(GameObject::create("late"));
    late->addComponent<Recorder>();
    frames(2);
    EXPECT_EQ(without(events(), "late."), (std::vector<std::string>{"chatty.update", "plain.lateUpdate", "plain.onGUI",
                                                                   "chatty.update", "plain.lateUpdate", "plain.onGUI"}));
    destroy(late);
    // This frame completes the destruction and still logs the other objects, so the list is
    // cleared before the single frame that is compared.
    frames(1);
    events().clear();
    frames(1);
    EXPECT_EQ(events(), (std::vector<std::string>{"chatty.update", "plain.lateUpdate", "plain.onGUI"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndHidesFromLookups) {
    auto& go = GameObject::create("victim");
    go.setTag("Enemy");
    go.addComponent<Recorder>().recordUpdates = false;
    Ref<GameObject> ref(go);
    destroy(go);
    destroy(go);  // twice is harmless
    EXPECT_TRUE(ref);  // still there until the frame ends
    // A destroyed object drops out of tag and component lookups at once, although the reference
    // above stays valid until the frame ends.
    EXPECT_FALSE(GameObject::findWithTag("Enemy"));
    EXPECT_FALSE(go.getComponent<Recorder>());
    runtime.step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(std::count(events().begin(), events().end(), "victim.onDestroy"), 1);
}

TEST_F(LifecycleTest, DelayedDestructionTakesTheEarliestRequest) {
    Ref<GameObject> a(GameObject::create("a"));
    // The second request brings the time forward from 1.0 s to 0.5 s, and the third must not push
    // it back to 2.0 s, so the object goes between frames 29 and 31.
    destroy(a, 1.0f);
    destroy(a, 0.5f);
    destroy(a, 2.0f);
    frames(29);  // 0.483 s
    EXPECT_TRUE(a);
    frames(2);  // 0.517 s
    EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, AComponentAddedAtRunTimeWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto& go = GameObject::create("late");
    runtime.step();
    go.addComponent<Recorder>();
    EXPECT_EQ(events(), (std::vector<std::string>{"late.awake", "late.onEnable"}));
    runtime.step();
    // Two frames make 0.033 s, so a 0.02 s fixed step falls due in this frame; index 2 shows that
    // start comes ahead of it as well as of update.
    EXPECT_EQ(events()[2], "late.start");
}

class Invoker : public ScriptBehaviour {
    ENGINE_CLASS(Invoker, ScriptBehaviour)
public:
    int calls = 0;
    void Fire() { ++calls; }
    // Makes Fire reachable by its name, since invoke and cancelInvoke take a string and not a
    // function.
    ENGINE_METHODS(Fire)
};

TEST_F(LifecycleTest, DelayedNamedCallsRunOnceAfterTheirDelayUnlessCancelled) {
    auto& inv = GameObject::create("inv").addComponent<Invoker>();
    inv.invoke("Fire", 0.5f);
    EXPECT_TRUE(inv.isInvoking("Fire"));
    frames(29);
    EXPECT_EQ(inv.calls, 0);
    frames(2);
    EXPECT_EQ(inv.calls, 1);
    EXPECT_FALSE(inv.isInvoking("Fire"));
    inv.invoke("Fire", 0.1f);
    inv.cancelInvoke("Fire");
    // 20 frames are 0.333 s, well past the cancelled 0.1 s delay, and they also show that the
    // first call does not repeat.
    frames(20);
    EXPECT_EQ(inv.calls, 1);
    // An unknown name is reported by invoke itself; no frame runs before the check.
    inv.invoke("Missing", 0.1f);
    EXPECT_TRUE(log.contains("Missing"));
}

TEST_F(LifecycleTest, TimeScaleZeroStopsScaledTimeAndFixedStepsButNotFrames) {
    auto& go = GameObject::create("t");
    go.addComponent<Recorder>();
    runtime.step();
    Time::setTimeScale(0);
    events().clear();
    const double before = Time::time();
    frames(10);
    // Exact equality fits here, because a scale of 0 adds nothing to the clock.
    EXPECT_EQ(Time::time(), before);
    EXPECT_EQ(std::count(events().begin(), events().end(), "t.update"), 10);
    EXPECT_EQ(std::count(events().begin(), events().end(), "t.fixedUpdate"), 0);
    Time::setTimeScale(-1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    auto& go = GameObject::create("f");
    go.addComponent<Recorder>();
    events().clear();
    frames(60);  // one second at the 0.02 s step
    // 1 s / 0.02 s = 50. A frame is shorter than a fixed step, so it holds at most one, and 10 of
    // the 60 frames have none.
    EXPECT_EQ(std::count(events().begin(), events().end(), "f.fixedUpdate"), 50);
}

struct EarlySystem : System {
    EarlySystem() : System(-100) {}
    int updates = 0;
    void update() override { ++updates; }
};
struct LateSystem : System {
    LateSystem() : System(100) {}
    int updates = 0;
    void update() override {
        ++updates;
        // The first call creates the system in the middle of the update pass, ahead of the one now
        // running; later calls return the same object. A pass that went on by plain index would
        // then meet LateSystem a second time.
        Runtime::current().system<EarlySystem>();  // sorts before this one
    }
};

TEST_F(LifecycleTest, ASystemCreatedDuringAPhaseNeitherRunsTwiceNorShiftsTheOthers) {
    auto& late = runtime.system<LateSystem>();
    runtime.step();
    EXPECT_EQ(late.updates, 1);
    // It was created after its turn had passed, so it sits out this frame. In the next one both
    // systems run once, which gives 2 and 1.
    EXPECT_EQ(runtime.system<EarlySystem>().updates, 0);
    runtime.step();
    EXPECT_EQ(late.updates, 2);
    EXPECT_EQ(runtime.system<EarlySystem>().updates, 1);
}

}  // namespace
