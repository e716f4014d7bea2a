/*
 * Logs a message with the game time through an endless routine; it waits first, so the first line
 * comes one interval after start.
 */
#include "apps/play/demo_ticker.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace play {

void DemoTicker::start() { startRoutine(tick()); }

engine::Routine DemoTicker::tick() {
    for (;;) {
        co_await engine::Wait::seconds(interval);
        char buf[64];
        std::snprintf(buf, sizeof buf, " at %.2f s", engine::Time::time());
        engine::Log::info(message + buf);
    }
}

}  // namespace play
