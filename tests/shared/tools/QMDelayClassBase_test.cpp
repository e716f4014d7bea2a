// Delay modules: when the delayed start comes, and what the host's start, stop, pause, resume and a
// second pre-start do to a pending delay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "shared/tools/QMDelayFrames.h"
#include "shared/tools/QMDelayRandomSeconds.h"
#include "shared/tools/QMDelaySeconds.h"
#include "tests/shared/tools/trigger_test_host.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Shared::Tools::QMInspector;
using Calls = std::vector<std::string>;

namespace {

class QMDelayTest : public testing_support::EngineTest {
protected:
    QMDelayTest() : EngineTest(testing_support::exactFrames()) { runtime.step(); }  // frame 1
    shared_test::TriggerTestHost& host =
        engine::GameObject::create("host").addComponent<shared_test::TriggerTestHost>();
};

TEST_F(QMDelayTest, EachDelayStartsTheHostAfterItsTime) {
    QMDelayFrames& frameDelay = host.addDelay<QMDelayFrames>();
    EXPECT_EQ(frameDelay.delayFrames, 1);
    EXPECT_EQ(frameDelay.ModuleName(), "Frames");
    host.PreStart();
    EXPECT_TRUE(host.calls.empty());
    frames(3);
    EXPECT_EQ(host.calls, Calls{"execute@2"});

    host.delayModules.clear();
    host.calls.clear();
    host.addDelay<QMDelaySeconds>().delaySeconds = 0;
    host.PreStart();
    EXPECT_EQ(host.calls, Calls{"execute@4"});  // inside the pre-start

    host.delayModules.clear();
    host.calls.clear();
    auto& random = host.addDelay<QMDelayRandomSeconds>();
    EXPECT_EQ(random.ModuleInfo(), "Delays execution for a random amount of seconds.");
    random.delayRandomSeconds = {2, 2};
    host.PreStart();
    frames(130);
    EXPECT_EQ(host.calls, Calls{"execute@131"});  // 2 s, counting the calling frame
}

TEST_F(QMDelayTest, StartingOrStoppingTheHostCancelsAPendingDelay) {
    host.addDelay<QMDelaySeconds>();
    host.PreStart();
    frames(10);
    host.Execute();  // started by another way
    frames(100);
    EXPECT_EQ(host.calls, Calls{"execute@11"});

    host.calls.clear();
    host.PreStart();
    host.Stop();
    frames(100);
    EXPECT_EQ(host.calls, Calls{"stop@111"});
}

TEST_F(QMDelayTest, PausingHoldsTheCountdownAndASecondPreStartReplacesTheFirst) {
    auto& delay = host.addDelay<QMDelayFrames>();
    delay.delayFrames = 3;
    // Before any pre-start there is nothing to cancel, hold or release.
    host.Pause();
    host.Resume();
    host.Stop();
    host.calls.clear();

    host.PreStart();
    host.PreStart();
    host.Pause();
    frames(10);
    EXPECT_TRUE(host.calls.empty());
    host.Resume();
    frames(10);
    EXPECT_EQ(host.calls, Calls{"execute@14"});  // once: the first record was stopped
}

}  // namespace
