#pragma once
// The engine's log: information, warnings and errors, delivered to every installed sink.
// Editor-only debug drawing lives here too, as calls that do nothing at run time.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogMessage {
    LogLevel level;
    std::string text;
};

namespace Log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

using Sink = std::function<void(const LogMessage&)>;
// Returns an id for removeSink. Sinks run in the order they were added.
int addSink(Sink sink);
void removeSink(int id);
// The console sink prints every message to standard error; on by default.
void setConsoleEnabled(bool enabled);
}  // namespace Log

// Collects every message logged while it lives, e.g. for a test to assert on.
class LogCapture {
public:
    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogMessage>& messages() const { return messages_; }
    bool contains(std::string_view text) const;  // any message whose text contains `text`
    int count(LogLevel level) const;
    int count(std::string_view text) const;
    void clear() { messages_.clear(); }

private:
    std::vector<LogMessage> messages_;
    int sink_;
    bool restoreConsole_;
};

// Editor-only drawing: no effect in the game.
namespace Debug {
inline void drawLine(Vector3, Vector3, Color = Color::white(), float = 0.0f) {}
inline void drawRay(Vector3, Vector3, Color = Color::white(), float = 0.0f) {}
}  // namespace Debug
namespace Gizmos {
inline void setColor(Color) {}
inline void drawLine(Vector3, Vector3) {}
inline void drawRay(Vector3, Vector3) {}
inline void drawSphere(Vector3, float) {}
inline void drawWireSphere(Vector3, float) {}
inline void drawCube(Vector3, Vector3) {}
inline void drawWireCube(Vector3, Vector3) {}
}  // namespace Gizmos

}  // namespace engine
