// Resumable routines: when they run, what they wait for, and how they end.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/runtime/detail/runtime_state.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/script_behaviour.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Counts how far its routines got; the local guard shows that a stopped routine's frame is released.
class Host : public ScriptBehaviour {
    ENGINE_CLASS(Host, ScriptBehaviour)
public:
    // All routines of one host write here, so the order of the entries shows how they interleave.
    std::vector<std::string> steps;
    // While null, guards count nothing. The counter belongs to the test and must outlive the
    // guarded routines, because the guard's destructor writes through this pointer.
    int* guardsAlive = nullptr;

    struct Guard {
        int* alive;
        explicit Guard(int* a) : alive(a) { if (alive) ++*alive; }
        ~Guard() { if (alive) --*alive; }
    };

    Routine frames(int n) {
        // Lives in the coroutine's frame from the first resumption until the routine ends or its
        // frame is destroyed, so the counter tells how many of these routines still hold their
        // state.
        Guard g(guardsAlive);
        steps.push_back("begin");
        for (int i = 0; i < n; ++i) {
            co_await Wait::frame();
            steps.push_back("frame " + std::to_string(Time::frameCount()));
        }
        steps.push_back("end");
    }
    Routine seconds(float s) {
        steps.push_back("wait");
        co_await Wait::seconds(s);
        steps.push_back("done at frame " + std::to_string(Time::frameCount()));
    }
    Routine child() {
        steps.push_back("child begin");
        co_await Wait::frame();
        steps.push_back("child end");
    }
    Routine parent() {
        steps.push_back("parent begin");
        // Runs the child at once up to its first wait and suspends the parent until the child has
        // ended.
        co_await child();
        steps.push_back("parent end");
    }
    Routine fixed() {
        co_await Wait::fixedStep();
        steps.push_back(Time::inFixedStep() ? "in fixed step" : "outside fixed step");
    }
    Routine immediate() {
        steps.push_back("immediate");
        // Makes the function a coroutine although it has nothing to wait for.
        co_return;
    }
    // Waits `times` times (seconds > 0: that many seconds, else a frame), noting "label@frame".
    Routine labelled(std::string label, float s, int times) {
        // The label is a parameter by value, so its copy lives in the routine's frame. A reference
        // to the caller's temporary string would dangle after the first wait.
        for (int i = 0; i < times; ++i) {
            if (s > 0) co_await Wait::seconds(s);
            else co_await Wait::frame();
            steps.push_back(label + "@" + std::to_string(Time::frameCount()));
        }
    }
};

class RoutineTest : public testing_support::EngineTest {
protected:
    // The base class is built before its members, so the engine is already set up when this
    // creates the host.
    Host& host = GameObject::create("host").addComponent<Host>();
};

TEST_F(RoutineTest, TheFirstStepRunsInsideTheStartCall) {
    RoutineHandle h = host.startRoutine(host.frames(2));
    EXPECT_EQ(host.steps, std::vector<std::string>{"begin"});
    EXPECT_TRUE(h.running());
    runtime.step();
    runtime.step();
    // The last wait and the end share a frame: "end" follows "frame 2" without a third step.
    EXPECT_EQ(host.steps, (std::vector<std::string>{"begin", "frame 1", "frame 2", "end"}));
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, ARoutineThatNeverWaitsHasEndedWhenStartReturns) {
    RoutineHandle h = host.startRoutine(host.immediate());
    EXPECT_EQ(host.steps, std::vector<std::string>{"immediate"});
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, WaitingSecondsCountsScaledTime) {
    host.startRoutine(host.seconds(0.5f));
    frames(29);
    // 29 frames are 0.483 s, so "wait" is still the only entry. The next frame reaches 0.5 s
    // exactly, and that is enough to resume.
    EXPECT_EQ(host.steps.size(), 1u);
    runtime.step();  // 30 frames: 0.5 s
    EXPECT_EQ(host.steps.back(), "done at frame 30");
}

TEST_F(RoutineTest, WaitingSecondsStandsStillWhileTimeIsStopped) {
    host.startRoutine(host.seconds(0.1f));
    Time::setTimeScale(0);
    frames(100);
    EXPECT_EQ(host.steps.size(), 1u);
    Time::setTimeScale(1);
    // Six frames make just the 0.1 s asked for, so the 100 frames with stopped time must have
    // counted for nothing.
    frames(6);
    EXPECT_EQ(host.steps.size(), 2u);
}

TEST_F(RoutineTest, RoutinesDueInOneFrameResumeInTheOrderTheirWaitsWereMade) {
    host.startRoutine(host.labelled("late timer", 0.05f, 1));  // due at frame 3
    host.startRoutine(host.labelled("frames", 0, 3));
    host.startRoutine(host.labelled("early timer", 0.01f, 1));  // due at frame 1
    frames(3);
    // In frame 1 the frame wait was made before the early timer's, so it goes first. In frame 3
    // the late timer leads, because its wait dates from the start, while the third frame wait was
    // made only in frame 2.
    EXPECT_EQ(host.steps, (std::vector<std::string>{"frames@1", "early timer@1", "frames@2", "late timer@3", "frames@3"}));
}

TEST_F(RoutineTest, StoppingManySleepingRoutinesLeavesTheOthersOnTime) {
    std::vector<RoutineHandle> sleepers;
    for (int i = 0; i < 300; ++i) sleepers.push_back(host.startRoutine(host.labelled("sleeper", 1000.0f, 1)));
    // This routine starts before the 300 sleepers are stopped and "b" after, so the removals must
    // leave the waits already queued, and those added later, in working order. At 60 frames per
    // second 0.1 s is 6 frames and 0.15 s is 9.
    host.startRoutine(host.labelled("a", 0.1f, 2));
    for (RoutineHandle& h : sleepers) host.stopRoutine(h);
    host.startRoutine(host.labelled("b", 0.15f, 1));
    frames(12);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"a@6", "b@9", "a@12"}));
    // Stopped and finished routines alike are gone from the runtime's books, although the sleepers
    // had 1000 s to go.
    EXPECT_EQ(runtime.state().routines.liveCount(), 0u);
}

TEST_F(RoutineTest, ANestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    host.startRoutine(host.parent());
    EXPECT_EQ(host.steps, (std::vector<std::string>{"parent begin", "child begin"}));
    runtime.step();
    // The parent goes on in the same frame in which the child ends, without losing one in between.
    EXPECT_EQ(host.steps, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));
}

TEST_F(RoutineTest, AFixedStepWaitResumesInsideTheFixedStep) {
    host.startRoutine(host.fixed());
    // One frame is 0.0167 s, too short for the 0.02 s fixed step; the second brings 0.033 s and
    // with it the step.
    frames(2);
    EXPECT_EQ(host.steps, std::vector<std::string>{"in fixed step"});
}

TEST_F(RoutineTest, StoppedRoutinesNeverResumeAndReleaseTheirState) {
    int alive = 0;
    host.guardsAlive = &alive;
    RoutineHandle a = host.startRoutine(host.frames(10));
    host.startRoutine(host.frames(10));
    EXPECT_EQ(alive, 2);
    host.stopRoutine(a);
    // stopRoutine releases the state before it returns, not at the next frame, and leaves the
    // other routine alone.
    EXPECT_EQ(alive, 1);
    runtime.step();
    host.stopAllRoutines();
    EXPECT_EQ(alive, 0);
    const size_t n = host.steps.size();
    frames(3);
    EXPECT_EQ(host.steps.size(), n);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerEndsItsRoutines) {
    int alive = 0;
    host.guardsAlive = &alive;
    host.startRoutine(host.frames(10));
    host.gameObject().setActive(false);
    // Deactivation ends the routines inside setActive, while destruction, further down, is checked
    // only after a step because it waits for the end of the frame.
    EXPECT_EQ(alive, 0);
    host.gameObject().setActive(true);
    host.startRoutine(host.frames(10));
    destroy(host.gameObject());
    runtime.step();
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
    host.gameObject().setActive(false);
    RoutineHandle h = host.startRoutine(host.frames(1));
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(log.contains("inactive"));
    // The refusal comes before the body has run at all: not even "begin" was noted.
    EXPECT_TRUE(host.steps.empty());
}

class SelfDeactivator : public ScriptBehaviour {
    ENGINE_CLASS(SelfDeactivator, ScriptBehaviour)
public:
    // Ends at 1 if the routine stops at its wait. 0 would mean it was cut off inside setActive,
    // and 2 that it was resumed.
    int after = 0;
    Routine run() {
        gameObject().setActive(false);  // ends this routine at its next wait
        ++after;
        co_await Wait::frame();
        ++after;
    }
};

TEST_F(RoutineTest, DeactivationFromInsideARoutineEndsItAtItsNextWait) {
    auto& s = GameObject::create("self").addComponent<SelfDeactivator>();
    s.startRoutine(s.run());
    frames(3);
    EXPECT_EQ(s.after, 1);
}

class Raiser : public ScriptBehaviour {
    ENGINE_CLASS(Raiser, ScriptBehaviour)
public:
    Routine run() {
        // The wait moves the error out of the startRoutine call and into a later frame, where the
        // runtime resumes the routine.
        co_await Wait::frame();
        throw std::runtime_error("boom");
    }
};

TEST_F(RoutineTest, AnErrorInARoutineIsLoggedAndEndsOnlyThatRoutine) {
    auto& r = GameObject::create("raiser").addComponent<Raiser>();
    RoutineHandle h = r.startRoutine(r.run());
    host.startRoutine(host.frames(2));
    frames(2);
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_EQ(host.steps.back(), "end");
}

}  // namespace
