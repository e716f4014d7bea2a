// The input report: the scripted input's events handed on unchanged and told in the log.

#include <gtest/gtest.h>

#include "apps/play/input_report.h"
#include "engine/input/input_timeline.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

using InputReportTest = testing_support::EngineTest;

// The test feeds one scripted timeline to the input report and reads both of its outputs: the
// events it appends to the caller's vector and the lines it writes to the engine log. The timeline
// is parsed from JSON, moved into the report, and then polled by frame number. Polling goes from
// frame 1 straight to frame 3, so the second poll has to deliver the skipped frame 2 as well.
TEST_F(InputReportTest, EachEventIsHandedOnAndLoggedAsTheTimelineNamesIt) {
    auto timeline = InputTimeline::parse(R"({"frames": [
        {"frame": 2, "axes": {"Vertical": 1, "device:X": -0.5}, "mouse": [640, 360], "press": ["Fire1", "key:Space"],
         "tap": ["Pause", "mouse:1"], "click": ["Pause Screen/Resume"]},
        {"frame": 3, "release": ["Fire1"]}]})",
                                         "test");
    ASSERT_TRUE(timeline);
    play::InputReport report(std::move(timeline));
    std::vector<InputEvent> events;
    report.poll(1, events);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.messages().empty());
    report.poll(3, events);
    // Eleven events stand behind only nine log lines, so the two counts must not be expected to
    // match.
    EXPECT_EQ(events.size(), 11u);
    EXPECT_EQ(testing_support::texts(log), (std::vector<std::string>{
                                               "Input: axis Vertical 1",
                                               "Input: axis device:X -0.5",
                                               "Input: mouse at 640, 360",
                                               "Input: press Fire1",
                                               "Input: press key:Space",
                                               "Input: tap Pause",
                                               "Input: tap mouse:1",
                                               "Input: click 'Pause Screen/Resume'",
                                               "Input: release Fire1",
                                           }));
}

}  // namespace
