/*
 * Completes the link graph between hand-holds at wake-up and answers which link a stick direction
 * selects. Reverse links go to the end of a partner's list and the lookup scans from the front, so
 * an added link wins only where no earlier one matches.
 */
#include "player/ClimbPoint.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(ClimbPoint, neighbours, isAmountPoint)

void ClimbPoint::awake() {
    // By index over the links present now: a partner's list grows here, never this one's.
    const size_t count = neighbours.size();
    for (size_t i = 0; i < count; ++i) {
        const Neighbour link = neighbours[i];
        if (!link.isTwoWay || !link.point || link.point.get() == this) continue;
        link.point->CreateConnection(Ref<ClimbPoint>(this), -link.direction, link.connectionType, link.isTwoWay);
    }
}

std::optional<Neighbour> ClimbPoint::GetNeighbour(Vector2 direction) const {
    if (direction.y != 0.0f) {
        for (const Neighbour& link : neighbours)
            if (link.point && link.direction.y == direction.y) return link;
    }
    // Without this exit a zero x would match purely vertical links: stick (0, 1) at a point with
    // only a down link (0, -1) would return that link.
    if (direction.x == 0.0f) return std::nullopt;
    for (const Neighbour& link : neighbours)
        if (link.point && link.direction.x == direction.x) return link;
    return std::nullopt;
}

void ClimbPoint::CreateConnection(Ref<ClimbPoint> point, Vector2 direction, ConnectionType connectionType,
                                  bool isTwoWay) {
    neighbours.push_back({std::move(point), direction, connectionType, isTwoWay});
}
