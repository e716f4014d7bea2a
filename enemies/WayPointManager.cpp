/*
 * Checks that every waypoint exists, so callers may dereference any entry.
 */
#include "enemies/WayPointManager.h"

bool WayPointManager::hasWayPoints() const {
    if (wayPoints.empty()) return false;
    for (const auto& w : wayPoints)
        if (!w) return false;
    return true;
}
