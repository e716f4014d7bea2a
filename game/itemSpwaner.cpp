/*
 * Counts Timer down and, when it runs out, searches for a pickup and spawns one if none is found.
 */
#include "game/itemSpwaner.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/instantiate.h"
#include "game/collectItem.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(itemSpwaner, items, Timer, spwanPoints, collectItem)

namespace {
constexpr float kLookSeconds = 5;
}

void itemSpwaner::update() {
    Timer -= Time::deltaTime();
    if (Timer > 0) return;
    // Restarted before the early returns, so a look that creates nothing is also followed by a
    // full wait.
    Timer = kLookSeconds;
    // The leading :: names the class; inside this type the plain name is the field.
    collectItem = findObjectOfType<::collectItem>();
    if (collectItem) return;
    if (items.empty() || spwanPoints.empty()) {
        Log::error("The item spawner '" + gameObject().name() + "' needs pickup templates and spawn points");
        return;
    }
    const size_t item = static_cast<size_t>(Random::range(0, static_cast<int>(items.size())));
    const size_t point = static_cast<size_t>(Random::range(0, static_cast<int>(spwanPoints.size())));
    instantiate(items[item], spwanPoints[point]->position(), Quaternion::identity());
}
