/*
 * Runs a script callback through a plain function pointer and its context, and turns anything it
 * throws into an error log entry such as "Class.callback raised: ...".
 */
#include "engine/core/detail/guarded_call.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace engine::detail {

void guardedCall(Object& script, const char* callbackName, void (*thunk)(void*), void* ctx) {
    try {
        thunk(ctx);
    } catch (const std::exception& e) {
        Log::error(script.classInfo().name + "." + callbackName + " raised: " + e.what());
    } catch (...) {
        Log::error(script.classInfo().name + "." + callbackName + " raised an unknown error");
    }
}

}  // namespace engine::detail
