// Button and key modules: the frames their callbacks come in, polling only between a stop module's
// execution start and stop, one routine per module, and no polling while paused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "shared/tools/QMExecuteGetButtonDown.h"
#include "shared/tools/QMExecuteGetButtonUp.h"
#include "shared/tools/QMExecuteGetKeyDown.h"
#include "shared/tools/QMExecuteGetKeyUp.h"
#include "shared/tools/QMStopGetButtonDown.h"
#include "shared/tools/QMStopGetKeyUp.h"
#include "tests/shared/tools/trigger_test_host.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Shared::Tools::QMInspector;
using engine::KeyCode;
using Calls = std::vector<std::string>;

namespace {

// Checks modules that poll input from a routine on their host. The host is created inactive so
// that modules can be added first; activating it starts the polling. The tests then inject key
// edges through the input driver, step frames and compare the host's log of calls with their frame
// numbers.
class QMPollingRoutineTest : public testing_support::EngineTest {
protected:
    engine::InputDriver& input = engine::Input::driver();
    shared_test::TriggerTestHost& host = shared_test::TriggerTestHost::createInactive("host");
    engine::GameObject& hostObject = host.gameObject();
};

TEST_F(QMPollingRoutineTest, StartModulesSeeTheirEdgesInTheFrameTheyHappen) {
    host.addStart<QMExecuteGetKeyDown>();
    host.addStart<QMExecuteGetKeyUp>();
    host.addStart<QMExecuteGetButtonDown>();  // "Fire1": left control or the left mouse button
    auto& buttonUp = host.addStart<QMExecuteGetButtonUp>();
    EXPECT_EQ(buttonUp.ModuleInfo(),
              "Starts when Input::getButtonUp() recognizes the specified button.\nButton names are set in the engine's "
              "input settings (Input::useSettings).");
    hostObject.setActive(true);
    frames(2);
    input.press(KeyCode::Space);
    frames(1);  // frame 3
    input.release(KeyCode::Space);
    // Space goes up and control goes down before the same frame, so two modules answer in frame 4.
    input.press(KeyCode::LeftControl);
    frames(1);
    input.release(KeyCode::LeftControl);
    frames(1);
    EXPECT_EQ(host.calls, (Calls{"execute@3", "execute@4", "execute@4", "execute@5"}));
}

TEST_F(QMPollingRoutineTest, StopModulesPollOnlyWhileTheHostExecutes) {
    host.addStop<QMStopGetButtonDown>();
    auto& keyUp = host.addStop<QMStopGetKeyUp>();
    keyUp.keyCode = KeyCode::R;
    hostObject.setActive(true);
    // A tap before the execution has to be lost, not kept for the moment the host starts.
    input.tap(KeyCode::Mouse0);
    frames(2);
    EXPECT_TRUE(host.calls.empty());  // not executing yet

    host.Execute();
    input.tap(KeyCode::Mouse0);
    frames(1);  // frame 3
    // This direct call logs the second "stop@3"; the first came from the button module's poll in
    // frame 3. The two taps that follow add nothing, since stopping ends the polling.
    host.Stop();
    input.tap(KeyCode::Mouse0);
    input.tap(KeyCode::R);
    frames(2);
    EXPECT_EQ(host.calls, (Calls{"execute@2", "stop@3", "stop@3"}));
}

TEST_F(QMPollingRoutineTest, AModuleRunsOneRoutineAndAPauseStopsItsPolling) {
    host.addStart<QMExecuteGetKeyDown>();
    hostObject.setActive(true);
    // Enabling the host again does not start a second routine.
    host.setEnabled(false);
    host.setEnabled(true);
    input.tap(KeyCode::Space);
    frames(1);
    // A second routine would see the same key edge and log "execute@1" twice.
    EXPECT_EQ(host.calls, Calls{"execute@1"});

    host.calls.clear();
    host.Pause();
    // These taps fall in frames 2 to 4 and are not made up for later: after the resume, just the
    // tap of frame 5 counts.
    for (int i = 0; i < 3; ++i) {
        input.tap(KeyCode::Space);
        frames(1);
    }
    EXPECT_TRUE(host.calls.empty());
    host.Resume();
    input.tap(KeyCode::Space);
    frames(1);
    EXPECT_EQ(host.calls, Calls{"execute@5"});
}

TEST_F(QMPollingRoutineTest, ADestroyedModuleStopsItsRoutine) {
    host.addStart<QMExecuteGetKeyDown>();
    hostObject.setActive(true);
    // Activation has already started the routine, and the host that runs it lives on. Destroying
    // the module has to end the routine, or it would go on using a module that is gone.
    host.startModules.clear();
    input.tap(KeyCode::Space);
    frames(2);
    EXPECT_TRUE(host.calls.empty());
}

}  // namespace
