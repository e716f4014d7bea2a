#pragma once
// Ledge climbing on the player, beside the armed controller whose isHanging it owns.
//
// On the ground, while the touch button "Jump" is held and no action runs: a fan of 15 rays forward
// (1.3 to 3.4 above the position, _distanceFromLedge long) that hits a ledge grabs its climb point
// nearest to the hit; with "Drop" held too, a fan of 8 rays (0.25 to 0.04 below the position,
// _dropDistanceFromLedge long) that hits a ledge drops over the edge to hang from it, the equipped
// item put away first. A ledge object without a climb point is not grabbed.
//
// While hanging: "Drop" going down lets go; the stick, each axis rounded to a whole number (halves to
// even, so +-0.5 counts as 0), picks the link of the current point to follow: a Jump link only while
// "Jump" is held, a Move link at once. Stick up with "Jump" going down at a point the player may climb
// up from climbs up. Each move is a climb action of actionList chosen by its code and played through
// the action runner; grabs, drops and hops match a hand onto the point.

#include <optional>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/layers.h"
#include "engine/core/reflection_out_of_line.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"
#include "engine/runtime/script_behaviour.h"

class ClimbAction;
class ClimbPoint;
class CombatController;

class ClimbController : public engine::ScriptBehaviour {
    ENGINE_CLASS(ClimbController, engine::ScriptBehaviour)
public:
    float _distanceFromLedge = 0.8f;      // length of the ledge rays
    float _dropDistanceFromLedge = 0.5f;  // length of the drop rays
    engine::LayerMask _ledgeLayer = engine::LayerMask::nothing();  // ledge objects, for both fans
    std::vector<engine::Ref<ClimbAction>> actionList;              // the available moves
    engine::Ref<ClimbPoint> currentPoint;  // the point hung from, or moved to
    engine::Ref<CombatController> playerController;  // taken from its own object when it wakes
    ENGINE_FIELDS_OUT_OF_LINE()

    bool ClimbCheck(engine::Vector3 direction, engine::RaycastHit& hit) const;
    bool DropLedgeCheck(engine::RaycastHit& hit, engine::Vector3 direction) const;
    // The climb point on the ledge object or its children nearest to the hit point (the first of equal
    // ones); none when it has none.
    static engine::Ref<ClimbPoint> GetNearestClimbPoint(const engine::Transform& ledge, engine::Vector3 hitPoint);
    // Where the hand goes on a hand-hold: the point + the player's forward x offset.z + up x offset.y
    // - side x offset.x, the side axis being the point's right axis for the right hand and its left
    // axis otherwise. The default offset (0.35, 0.1, 0) puts a hand beside the point on its own side
    // of a player facing the wall, a little above it.
    engine::Vector3 GetHandPos(const engine::Transform& ledge, engine::AvatarTarget hand,
                               std::optional<engine::Vector3> offset = std::nullopt) const;

protected:
    void awake() override;
    void update() override;

private:
    void onGround();
    void hanging();
    // Starts the ledge move of `action` onto currentPoint.
    void startLedgeMove(const ClimbAction& action, std::optional<engine::Vector3> handOffset);
    engine::Routine JumpToLedge(std::string anim, engine::Ref<engine::Transform> ledge, float matchStartTime,
                                float matchTargetTime, engine::AvatarTarget hand,
                                std::optional<engine::Vector3> handOffset);
    engine::Routine JumpFromHang();
    engine::Routine ClimbFromHang();
};
