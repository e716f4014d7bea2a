#pragma once
// A hand-hold on a ledge, linked to nearby hand-holds; the points of a level form the graph the
// ledge climbing controller moves along.
//
// The point's transform carries meaning: its position is the hand-hold, its forward axis points away
// from the wall towards a hanging player (who faces against it), and its right axis gives the side
// offsets of the hands. When a point wakes, each of its two-way links adds the reverse link (negated
// direction, same type, itself two-way) to the linked point, so partners that both list each other end
// up holding duplicate links; the lookup takes the first of equal links, so duplicates change nothing.
// Links without a point, and a point's links to itself, add no reverse link.

#include <optional>
#include <vector>

#include "engine/core/reflection_out_of_line.h"
#include "engine/math/vector.h"
#include "engine/runtime/script_behaviour.h"

class ClimbPoint;

// How the player gets along a link.
enum class ConnectionType : int32_t {
    Jump = 0,  // a hop; needs "Jump" held
    Move = 1,  // a sideways shimmy
};
ENGINE_ENUM_NAMES(ConnectionType, Jump, Move)

// One link of a point.
struct Neighbour {
    engine::Ref<ClimbPoint> point;
    // The stick direction that selects the link: whole numbers -1, 0 or 1 (x: -1 left, 1 right;
    // y: -1 down, 1 up).
    engine::Vector2 direction;
    ConnectionType connectionType = ConnectionType::Jump;
    bool isTwoWay = true;  // the link also holds in the opposite direction
};

class ClimbPoint : public engine::ScriptBehaviour {
    ENGINE_CLASS(ClimbPoint, engine::ScriptBehaviour)
public:
    std::vector<Neighbour> neighbours;  // outgoing links, in priority order for the lookup
    bool isAmountPoint = false;         // the player may climb up onto the ledge from here
    ENGINE_FIELDS_OUT_OF_LINE()

    bool AmountPoint() const { return isAmountPoint; }

    // The link the stick direction selects; none without one. The vertical component wins: with
    // direction.y not 0, the first link of that y (whatever its x); otherwise, with direction.x not 0,
    // the first link of that x. Links whose point is gone are skipped.
    std::optional<Neighbour> GetNeighbour(engine::Vector2 direction) const;
    // Appends the link {point, direction, connectionType, isTwoWay}.
    void CreateConnection(engine::Ref<ClimbPoint> point, engine::Vector2 direction, ConnectionType connectionType,
                          bool isTwoWay);

protected:
    void awake() override;
};

ENGINE_RECORD_FIELDS(Neighbour, point, direction, connectionType, isTwoWay)
