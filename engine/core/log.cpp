/*
 * Delivers each message to standard error, if the console is on, and then to the sinks, before the
 * logging call returns. The sinks, the next id and the console flag live in one shared state,
 * which LogCapture changes for its lifetime and puts back.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool console = true;
};
LogState& state() {
    static LogState s;
    return s;
}
const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

namespace Log {
void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    LogMessage msg{level, std::string(text)};
    if (s.console) std::fprintf(stderr, "%s%s\n", prefix(level), msg.text.c_str());
    // Copy so that a sink may add or remove sinks while it runs.
    const std::vector<SinkEntry> sinks = s.sinks;
    // A sink removed during this loop still gets the current message; one added gets the next.
    for (const SinkEntry& e : sinks) e.sink(msg);
}
void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }
int addSink(Sink sink) {
    LogState& s = state();
    s.sinks.push_back({s.nextId, std::move(sink)});
    return s.nextId++;
}
void removeSink(int id) {
    auto& v = state().sinks;
    std::erase_if(v, [id](const SinkEntry& e) { return e.id == id; });
}
void setConsoleEnabled(bool enabled) { state().console = enabled; }
}  // namespace Log

// True only if this capture is the one that turns the console off. A nested capture finds it off
// already and stores false, so the outer one's silence lasts.
LogCapture::LogCapture(bool silenceConsole) : restoreConsole_(silenceConsole && state().console) {
    // The sink holds this object's address, so the destructor has to remove it.
    sink_ = Log::addSink([this](const LogMessage& m) { messages_.push_back(m); });
    if (silenceConsole) Log::setConsoleEnabled(false);
}

LogCapture::~LogCapture() {
    Log::removeSink(sink_);
    if (restoreConsole_) Log::setConsoleEnabled(true);
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (const auto& m : messages_) n += m.level == level ? 1 : 0;
    return n;
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    // Counts messages, not occurrences: a text found twice in one message adds 1.
    for (const auto& m : messages_) n += m.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace engine
