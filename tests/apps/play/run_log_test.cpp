// The run log: stamps, and runs of identical messages printed once with a summary of the repeats.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/play/run_log.h"

using engine::LogLevel;
using engine::LogMessage;

namespace {

// A table of messages, each with a level, a text and a frame, is played through a fresh run log
// per case, and the printed lines are compared with the expected ones. The log hands its lines to
// a callback, and it must be destroyed before they are compared, because a run of repeats still
// open at the end is only summed up then.
struct Logged {
    LogLevel level;
    const char* text;
    int frame;
};

std::vector<std::string> played(const std::vector<Logged>& messages) {
    std::vector<std::string> lines;
    {
        // The callback writes into lines by reference, so lines has to outlive the log; the inner
        // block ensures that.
        play::RunLog log([&](const std::string& line) { lines.push_back(line); });
        // The time is derived at 60 frames per second: frame 901 gives 15.0167, printed as 15.02.
        for (const Logged& m : messages) log.write(LogMessage{m.level, m.text}, m.frame, m.frame / 60.0);
    }  // the end of the run closes an open run of repeats
    return lines;
}

// The width of a stamp such as "[frame    60,    1.00 s] ", so a summary starts under the text of
// the message it belongs to.
const std::string kIndent(25, ' ');

TEST(RunLogTest, RunsOfIdenticalMessagesPrintOnceWithTheCountAndTheLastFrame) {
    struct Case {
        const char* what;
        std::vector<Logged> messages;
        std::vector<std::string> lines;
    };
    const LogLevel I = LogLevel::Info;
    // The count leaves out the line already printed: frames 60, 61, 62 and 900 give 3 more times.
    // Frames need not follow each other, since only a different text or level ends a run.
    const Case cases[] = {
        {"one line", {{I, "Finished", 60}}, {"[frame    60,    1.00 s] Finished"}},
        {"two",
         {{I, "Finished", 60}, {I, "Finished", 61}},
         {"[frame    60,    1.00 s] Finished", kIndent + "(repeated 1 more time, until frame 61)"}},
        {"many, then another line",
         {{I, "Finished", 60}, {I, "Finished", 61}, {I, "Finished", 62}, {I, "Finished", 900}, {I, "Zombie 2 died", 901}},
         {"[frame    60,    1.00 s] Finished", kIndent + "(repeated 3 more times, until frame 900)",
          "[frame   901,   15.02 s] Zombie 2 died"}},
        {"interleaved lines are no run",
         {{I, "A", 1}, {I, "B", 1}, {I, "A", 2}, {I, "B", 2}},
         {"[frame     1,    0.02 s] A", "[frame     1,    0.02 s] B", "[frame     2,    0.03 s] A",
          "[frame     2,    0.03 s] B"}},
        {"a warning is not the same message as the information",
         {{I, "Low", 5}, {LogLevel::Warning, "Low", 5}, {LogLevel::Error, "Low", 6}, {LogLevel::Error, "Low", 7}},
         {"[frame     5,    0.08 s] Low", "[frame     5,    0.08 s] warning: Low", "[frame     6,    0.10 s] error: Low",
          kIndent + "(repeated 1 more time, until frame 7)"}},
        {"a line again after its run",
         {{I, "A", 1}, {I, "A", 2}, {I, "B", 3}, {I, "A", 4}},
         {"[frame     1,    0.02 s] A", kIndent + "(repeated 1 more time, until frame 2)", "[frame     3,    0.05 s] B",
          "[frame     4,    0.07 s] A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(played(c.messages), c.lines);
    }
}

}  // namespace
