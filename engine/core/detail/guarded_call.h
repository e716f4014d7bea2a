#pragma once
// Engine-internal: the error guard around calls into scripts.

#include "engine/core/object.h"

namespace engine::detail {

// Calls fn inside the engine's error guard: an exception is logged with the script's class name and
// the callback name, and swallowed.
void guardedCall(Object& script, const char* callbackName, void (*thunk)(void*), void* ctx);
template <class Fn>
void guarded(Object& script, const char* callbackName, Fn& fn) {
    guardedCall(script, callbackName, [](void* p) { (*static_cast<Fn*>(p))(); }, &fn);
}

}  // namespace engine::detail
