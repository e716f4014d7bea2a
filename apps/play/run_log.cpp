/*
 * Folds runs of equal messages: write() compares each message with the last one printed, by level
 * and text, counts a match, and otherwise closes the run through finish() before it prints.
 */
#include "apps/play/run_log.h"

#include <cstdio>

namespace play {

namespace {
// The stamp's format adds up to 7 + 5 + 2 + 7 + 4 characters, up to frame 99999 and 9999.99 s.
constexpr int kStampWidth = 25;  // "[frame 12345,   12.34 s] "
}

void RunLog::write(const engine::LogMessage& message, int frame, double time) {
    if (last_ && last_->level == message.level && last_->text == message.text) {
        ++repeats_;
        lastFrame_ = frame;
        return;
    }
    finish();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[frame %5d, %7.2f s] ", frame, time);
    const char* mark = message.level == engine::LogLevel::Error     ? "error: "
                       : message.level == engine::LogLevel::Warning ? "warning: "
                                                                    : "";
    output_(stamp + std::string(mark) + message.text);
    last_ = message;
}

void RunLog::finish() {
    if (repeats_ > 0)
        output_(std::string(kStampWidth, ' ') + "(repeated " + std::to_string(repeats_) +
                (repeats_ == 1 ? " more time" : " more times") + ", until frame " + std::to_string(lastFrame_) + ")");
    repeats_ = 0;
}

}  // namespace play
