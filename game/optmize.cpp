/*
 * Makes one application-wide setting at start; nothing here restores the earlier value.
 */
#include "game/optmize.h"

#include "engine/runtime/runtime.h"

void optmize::start() { engine::Application::setTargetFrameRate(60); }
