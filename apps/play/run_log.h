#pragma once
// The headless program's log: each message on a line of its own, stamped with the frame it was logged
// in and the game time, warnings and errors marked. A run of identical messages prints once,
// followed by one line that says how many more times it came and in which frame it last did, so a
// message that a script logs every frame does not bury the rest.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/log.h"

namespace play {

class RunLog {
public:
    using Output = std::function<void(const std::string& line)>;
    explicit RunLog(Output output) : output_(std::move(output)) {}
    ~RunLog() { finish(); }
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // A message logged in `frame` at `time` seconds of game time.
    void write(const engine::LogMessage& message, int frame, double time);
    // Prints the summary of a run of repeats that is still open; the end of the run calls it.
    void finish();

private:
    Output output_;
    std::optional<engine::LogMessage> last_;
    int repeats_ = 0;    // of last_, after it was printed
    int lastFrame_ = 0;  // the frame of the latest repeat
};

}  // namespace play
