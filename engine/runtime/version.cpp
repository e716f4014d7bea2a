/*
 * Returns the version text fixed at build time by the GAME_ENGINE_VERSION macro.
 */
#include "engine/runtime/runtime.h"

#ifndef GAME_ENGINE_VERSION
#error "the build passes the project's version as GAME_ENGINE_VERSION"
#endif

namespace engine::Application {

const char* engineVersion() { return GAME_ENGINE_VERSION; }

}  // namespace engine::Application
