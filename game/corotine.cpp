/*
 * Starts a routine that waits, then activates the object if the reference still holds one.
 */
#include "game/corotine.h"

namespace {
constexpr float kShowAfterSeconds = 4;
}

void corotine::start() { startRoutine(showLater()); }

engine::Routine corotine::showLater() {
    co_await engine::Wait::seconds(kShowAfterSeconds);
    if (corotineObject) corotineObject->setActive(true);
}
