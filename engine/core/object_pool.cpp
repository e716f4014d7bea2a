/*
 * Words the errors for refused pool releases; the functions only log and touch no pool, and the
 * flag tells a repeated release from an item the pool never handed out.
 */
#include "engine/core/object_pool.h"

#include "engine/core/log.h"

namespace engine::detail {

void logPoolRefusal(const std::string& itemName, bool alreadyInPool) {
    if (alreadyInPool)
        Log::error("Object pool: " + itemName + " was released again while it already waits in the pool; ignored");
    else
        Log::error("Object pool: " + itemName + " was not handed out by this pool; the release is ignored");
}

void logRecordPoolNull() { Log::error("Record pool: a null record cannot be released; ignored"); }

}  // namespace engine::detail
