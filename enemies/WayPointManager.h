#pragma once
// A waypoint set that main zombies patrol: the waypoints in order. No behaviour of its own.

#include <vector>

#include "engine/core/transform.h"
#include "engine/runtime/script_behaviour.h"

class WayPointManager : public engine::ScriptBehaviour {
    ENGINE_CLASS(WayPointManager, engine::ScriptBehaviour)
public:
    std::vector<engine::Ref<engine::Transform>> wayPoints;
    ENGINE_FIELDS(wayPoints)

    // A set counts only with at least one waypoint and none of them destroyed; zombies treat any
    // other set as no set at all.
    bool hasWayPoints() const;
};
