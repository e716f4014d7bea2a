// Delayed and repeated calls on a host's routine: when they run, pausing, stopping, and what
// deactivating the host does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "shared/tools/QMScheduler.h"
#include "shared/tools/QMSchedulerExtensions.h"
#include "shared/utility/QMEmptyComponent.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Shared::Tools;
using Quillmarsh::Shared::Utility::QMEmptyComponent;
using Quillmarsh::Shared::Utility::QMEnums;

namespace {

// Schedules calls on a host component and checks the frame each one runs in. A test schedules,
// advances with frames() and compares the list that the note() callbacks append to. On an active
// host the first step of a schedule runs inside the scheduling call, and later steps run as the
// host's routine advances. The returned record holds the state the tests read, and it is what
// Pause, Resume and Stop act on.
class QMSchedulerTest : public testing_support::EngineTest {
protected:
    // Frames last exactly 1/64 s here. That is a power of two, so sums of frame times carry no
    // rounding error and can be compared with EXPECT_EQ.
    QMSchedulerTest() : EngineTest(testing_support::exactFrames()) {}
    QMEmptyComponent& host = engine::GameObject::create("host").addComponent<QMEmptyComponent>();
    std::vector<std::string> calls;

    std::function<void()> note(std::string what) {
        // The frame number is read when the callback runs, not when note() is called. The text is
        // captured by copy because the parameter is gone by then.
        return [this, what] { calls.push_back(what + "@" + std::to_string(engine::Time::frameCount())); };
    }
};

TEST_F(QMSchedulerTest, ZeroDelaysRunInsideTheCall) {
    auto time = QMScheduler::ScheduleTime(host, 0.0f, note("time"));
    EXPECT_EQ(calls, std::vector<std::string>{"time@0"});
    EXPECT_TRUE(time->completed);
    EXPECT_FALSE(time->active);
    auto frame = QMScheduler::ScheduleFrames(host, 0, note("frame"));
    EXPECT_EQ(calls, (std::vector<std::string>{"time@0", "frame@0"}));
    EXPECT_TRUE(frame->completed);
    frames(3);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(QMSchedulerTest, FrameDelaysCompleteOnTheExactFrame) {
    runtime.step();  // frame 1
    QMScheduler::ScheduleFrames(host, 1, note("one"));
    QMScheduler::ScheduleFrames(host, 3, note("three"));
    frames(5);
    // Counted from frame 1: 1 + 1 = 2 and 1 + 3 = 4. Unlike a time delay, a frame delay does not
    // count the calling frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"one@2", "three@4"}));
}

TEST_F(QMSchedulerTest, TimeDelaysCountTheCallingFrame) {
    runtime.step();  // frame 1
    auto s = QMScheduler::ScheduleTime(host, 6.0f / 64, note("time"));
    EXPECT_EQ(s->currentTime, 1.0f / 64);
    frames(10);
    // The calling frame's 1/64 s plus five frames reach the delay.
    ASSERT_EQ(calls, std::vector<std::string>{"time@6"});
    EXPECT_EQ(s->currentTime, 6.0f / 64);
}

TEST_F(QMSchedulerTest, PauseHoldsTheCountUntilResume) {
    runtime.step();
    auto s = QMScheduler::ScheduleTime(host, 2.0f, note("done"));
    QMSchedulerExtensions::OnPause(s, note("pause"));
    QMSchedulerExtensions::OnResume(s, note("resume"));
    QMScheduler::Pause(s);
    frames(320);  // five seconds
    // Only the calling frame has been counted; the 320 paused frames added nothing.
    EXPECT_EQ(s->currentTime, 1.0f / 64);
    QMScheduler::Resume(s);
    frames(200);
    // Two seconds (128 frames) after the resume, less the frame counted when scheduling.
    EXPECT_EQ(calls, (std::vector<std::string>{"pause@1", "resume@321", "done@448"}));
}

TEST_F(QMSchedulerTest, StopEndsWithoutCompletion) {
    int updates = 0;
    // With both the duration and the frame count at 0 the loop has no end of its own and runs
    // until it is stopped.
    auto s = QMScheduler::UpdateLoop(host, [&] { ++updates; }, QMEnums::UpdateMode::EveryFrame, 0.0f, 0);
    QMSchedulerExtensions::OnComplete(s, note("complete"));
    QMSchedulerExtensions::OnStop(s, note("stop"));
    frames(3);
    // One call inside UpdateLoop plus one in each of the three frames.
    EXPECT_EQ(updates, 4);
    QMSchedulerExtensions::Stop(s);
    EXPECT_EQ(calls, std::vector<std::string>{"stop@3"});
    frames(3);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(calls, std::vector<std::string>{"stop@3"});
    EXPECT_FALSE(s->_routine.running());
    EXPECT_FALSE(s->completed);
}

TEST_F(QMSchedulerTest, ResumingACompletedRecordCallsOnResumeButStaysInactive) {
    auto s = QMScheduler::ScheduleFrames(host, 0, [] {});
    QMSchedulerExtensions::OnResume(s, note("resume"));
    QMScheduler::Resume(s);
    EXPECT_EQ(calls, std::vector<std::string>{"resume@0"});
    EXPECT_FALSE(s->active);
}

TEST_F(QMSchedulerTest, NullRecordsAreIgnored) {
    QMScheduler::Pause(nullptr);
    QMScheduler::Resume(nullptr);
    QMScheduler::Stop(nullptr);
    QMSchedulerExtensions::Pause(nullptr);
    QMSchedulerExtensions::Resume(nullptr);
    QMSchedulerExtensions::Stop(nullptr);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(QMSchedulerTest, FrameLoopsCallOnEveryStepIncludingFirstAndLast) {
    int updates = 0;
    // A frame count above 0 wins over the duration: the 5 s are ignored, and the record's duration
    // becomes 2, measured in frames.
    auto s = QMScheduler::UpdateLoop(host, [&] { ++updates; }, QMEnums::UpdateMode::EveryFrame, 5.0f, 2);
    EXPECT_TRUE(s->isFrameScheduler);
    EXPECT_EQ(s->duration, 2.0f);
    EXPECT_EQ(updates, 1);
    frames(10);
    EXPECT_EQ(updates, 3);
    EXPECT_TRUE(s->completed);
}

TEST_F(QMSchedulerTest, TimedLoopsRunUntilTheDurationIsReached) {
    runtime.step();
    int updates = 0;
    auto s = QMScheduler::UpdateLoop(host, [&] { ++updates; }, QMEnums::UpdateMode::EveryFrame, 3.0f / 64, 0);
    EXPECT_FALSE(s->isFrameScheduler);
    frames(10);
    EXPECT_EQ(updates, 3);  // the calling frame's 1/64 s, then two more frames
}

TEST_F(QMSchedulerTest, FixedStepLoopsStepInsideTheFixedStep) {
    std::vector<bool> inFixed;
    auto s = QMScheduler::UpdateLoop(host, [&] { inFixed.push_back(engine::Time::inFixedStep()); },
                                     QMEnums::UpdateMode::FixedStep, 0.0f, 2);
    EXPECT_EQ(s->yieldInstruction, QMEnums::GetYieldInstruction(QMEnums::UpdateMode::FixedStep));
    frames(10);
    // The first call comes from UpdateLoop itself, outside a fixed step; the two counted steps
    // then run inside one.
    EXPECT_EQ(inFixed, (std::vector<bool>{false, true, true}));
}

TEST_F(QMSchedulerTest, EndOfFrameLoopsStepAfterTheFrame) {
    auto s = QMScheduler::UpdateLoop(host, note("step"), QMEnums::UpdateMode::EndOfFrame, 0.0f, 1);
    EXPECT_EQ(s->yieldInstruction->kind, engine::Wait::Kind::EndOfFrame);
    frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"step@0", "step@1"}));
}

TEST_F(QMSchedulerTest, DeactivatingTheHostDropsTheScheduleSilently) {
    auto s = QMScheduler::ScheduleTime(host, 0.5f, note("done"));
    QMSchedulerExtensions::OnStop(s, note("stop"));
    frames(5);
    host.gameObject().setActive(false);
    // The delay is 32 frames long, so the first 5 leave it unfinished, and either run of 60 would
    // complete it if the routine were still alive.
    frames(60);
    host.gameObject().setActive(true);
    frames(60);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(s->active);  // as left by the dropped routine
    EXPECT_FALSE(s->completed);
    // The active flag stays true after the routine is dropped, so it does not prove that a
    // schedule still runs; the routine has to be asked.
    EXPECT_FALSE(s->_routine.running());
}

TEST_F(QMSchedulerTest, StopCalledFromOnUpdateTakesEffectAtTheNextStep) {
    // Declared ahead because the callback refers to it. The first update runs inside UpdateLoop,
    // before s is assigned, so the callback uses s only from the second update on.
    std::shared_ptr<QMSchedulerDescr> s;
    int updates = 0;
    s = QMScheduler::UpdateLoop(
        host,
        [&] {
            ++updates;
            if (updates == 2) QMScheduler::Stop(s);
        },
        QMEnums::UpdateMode::EveryFrame, 0.0f, 0);
    frames(5);
    EXPECT_EQ(updates, 2);

    // In the completing step onComplete still runs after a stop from onUpdate.
    std::shared_ptr<QMSchedulerDescr> last = QMScheduler::ScheduleFrames(host, 1, note("complete"));
    QMSchedulerExtensions::OnUpdate(last, [&] { QMScheduler::Stop(last); });
    frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"complete@6"});
    EXPECT_TRUE(last->completed);
    s.reset();
    last.reset();
}

TEST_F(QMSchedulerTest, AnInactiveHostCannotSchedule) {
    host.gameObject().setActive(false);
    // A delay of 0 would run inside the call on an active host. Here nothing runs, yet a record
    // still comes back.
    auto s = QMScheduler::ScheduleTime(host, 0.0f, note("never"));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(s->_routine.running());
    EXPECT_TRUE(log.contains("inactive"));
}

}  // namespace
