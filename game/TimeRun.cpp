/*
 * Restores normal speed once at start; the scale is global, not per scene.
 */
#include "game/TimeRun.h"

#include "engine/runtime/runtime.h"

void TimeRun::start() { engine::Time::setTimeScale(1); }
