/*
 * Turns touch input into climbing moves. Each frame isHanging picks the ground or the hanging
 * branch, which finds a ClimbPoint by a fan of rays or a neighbour link, stores it in currentPoint
 * and plays the actions whose move code fits. The moves run as routines through
 * VaultAndClimbManager, and no new one is started from input while inAction is set. Control is
 * taken away before a grab or drop and given back after letting go or climbing up.
 */
#include "player/ClimbController.h"

#include <string>

#include "engine/input/touch_controls.h"
#include "engine/math/mathf.h"
#include "engine/runtime/runtime.h"
#include "player/ClimbAction.h"
#include "player/ClimbPoint.h"
#include "player/CombatController.h"
#include "player/Inventory.h"
#include "player/VaultAndClimbManager.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(ClimbController, _distanceFromLedge, _dropDistanceFromLedge, _ledgeLayer, actionList,
                     currentPoint, playerController)

namespace {
// Move codes of the climb actions.
bool isCodeY(const ClimbAction& action, float y) { return action.Index.y == y; }
bool isCodeX(const ClimbAction& action, float x) { return action.Index.x == x; }

// The fan's 15 rays start between 1.3 and 1.3 + 14 * 0.15 = 3.4 units above the player's position.
constexpr int kLedgeRays = 15;
constexpr float kLedgeRayStart = 1.3f;  // above the player's position
constexpr float kLedgeRayStep = 0.15f;
constexpr int kDropRays = 8;
constexpr float kDropRayStart = 0.25f;  // below the player's position
constexpr float kDropRayStep = 0.03f;
const Vector3 kDropHandOffset{0, 0, -0.085f};
// In hand offsets x runs sideways along the ledge, y straight up and z along the player's forward
// axis.
const Vector3 kHandOffset{0.35f, 0.1f, 0};
constexpr float kClimbUpStep = 0.5f;
constexpr float kClimbUpControlDelay = 0.9f;  // seconds of scaled time
}  // namespace

// update uses this reference without a null test, so the CombatController must sit on the same
// object.
void ClimbController::awake() { playerController = getComponent<CombatController>(); }

void ClimbController::update() {
    if (playerController->isHanging) hanging();
    else onGround();
}

void ClimbController::onGround() {
    // This gate covers the drop further down as well, so that move also needs Jump held.
    if (!TouchControls::getButton("Jump") || playerController->inAction) return;

    RaycastHit hit;
    // One fan serves every grab action: nothing it could hit changes between them.
    const bool ledgeAhead = ClimbCheck(transform().forward(), hit);
    // The loop walks a copy, so a change to actionList during a started move cannot invalidate the
    // iteration.
    for (const Ref<ClimbAction>& action : std::vector<Ref<ClimbAction>>(actionList)) {
        if (!ledgeAhead || !action || !isCodeY(*action, 3)) continue;
        const Ref<ClimbPoint> point = GetNearestClimbPoint(*hit.transform(), hit.point);
        if (!point) continue;
        // The point must be stored before startLedgeMove, which takes its target from
        // currentPoint. With isHanging set, the next update goes to the hanging branch.
        currentPoint = point;
        playerController->isHanging = true;
        VaultAndClimbManager::instance->SetControl(false);
        startLedgeMove(*action, std::nullopt);
    }

    // isHanging is tested again because the loop above may have begun a grab in this same frame,
    // and a drop must not start on top of it.
    if (!TouchControls::getButton("Drop") || playerController->inAction || playerController->isHanging) return;
    if (!DropLedgeCheck(hit, transform().forward())) return;
    const Ref<ClimbPoint> point = GetNearestClimbPoint(*hit.transform(), hit.point);
    if (!point) return;
    if (Inventory::instance && Inventory::instance->IsEquiped(Inventory::instance->_currentEquipIndex))
        Inventory::instance->Unequip(Inventory::instance->_currentEquipIndex);
    currentPoint = point;
    VaultAndClimbManager::instance->SetControl(false);
    playerController->isHanging = true;
    for (const Ref<ClimbAction>& action : std::vector<Ref<ClimbAction>>(actionList))
        if (action && isCodeY(*action, -3)) startLedgeMove(*action, kDropHandOffset);
}

void ClimbController::hanging() {
    if (TouchControls::getButtonDown("Drop") && !playerController->inAction) {
        startRoutine(JumpFromHang());
        return;
    }
    // Whole numbers, halves to even: +-0.5 counts as 0, anything beyond as +-1.
    const float h = mathf::round(TouchControls::getAxisRaw("Horizontal"));
    const float v = mathf::round(TouchControls::getAxisRaw("Vertical"));
    if (playerController->inAction || (h == 0.0f && v == 0.0f) || !currentPoint) return;

    // Climbing up needs a fresh press of Jump at a point marked isAmountPoint. If either is
    // missing, the input falls through to the neighbour links, where holding Jump upward can still
    // hop to a higher point.
    if (v >= 1.0f && currentPoint->isAmountPoint && TouchControls::getButtonDown("Jump")) {
        startRoutine(ClimbFromHang());
        return;
    }
    const std::optional<Neighbour> link = currentPoint->GetNeighbour({h, v});
    if (!link) return;
    // From here the link's own direction selects the action, not the stick values.
    const Vector2 d = link->direction;
    if (link->connectionType == ConnectionType::Jump) {
        if (!TouchControls::getButton("Jump")) return;
        // currentPoint moves on before the action starts, so the move aims at the new hand-hold
        // and later input is judged from there.
        currentPoint = link->point;
        for (const Ref<ClimbAction>& action : std::vector<Ref<ClimbAction>>(actionList)) {
            if (!action) continue;
            if ((d.y == 1 && isCodeY(*action, 1)) || (d.y == -1 && isCodeY(*action, -1)) ||
                (d.x == 1 && isCodeX(*action, 1)) || (d.x == -1 && isCodeX(*action, -1)))
                startLedgeMove(*action, std::nullopt);
        }
    } else {
        currentPoint = link->point;
        for (const Ref<ClimbAction>& action : std::vector<Ref<ClimbAction>>(actionList)) {
            // A link without a jump uses the doubled codes: d.x = 1 plays the action with x = 2, a
            // shimmy, where a jump link would play x = 1.
            if (action && ((d.x == 1 && isCodeX(*action, 2)) || (d.x == -1 && isCodeX(*action, -2))))
                startLedgeMove(*action, std::nullopt);
        }
    }
}

bool ClimbController::ClimbCheck(Vector3 direction, RaycastHit& hit) const {
    if (direction.sqrMagnitude() < 1e-10f) return false;
    const Vector3 base = transform().position() + Vector3::up() * kLedgeRayStart;
    // The rays go from the lowest upward and stop at the first hit, so with several ledges in
    // reach the lowest one that is hit wins. On success hit describes that ray; callers read it
    // only then.
    for (int i = 0; i < kLedgeRays; ++i) {
        const Vector3 origin = base + Vector3(0, kLedgeRayStep * static_cast<float>(i), 0);
        if (Physics::raycast(origin, direction, hit, _distanceFromLedge, _ledgeLayer)) return true;
    }
    return false;
}

bool ClimbController::DropLedgeCheck(RaycastHit& hit, Vector3 direction) const {
    if (direction.sqrMagnitude() < 1e-10f) return false;
    const Vector3 base = transform().position() + Vector3::down() * kDropRayStart;
    for (int i = 0; i < kDropRays; ++i) {
        const Vector3 origin = base + Vector3(0, kDropRayStep * static_cast<float>(i), 0);
        if (Physics::raycast(origin, direction, hit, _dropDistanceFromLedge, _ledgeLayer)) return true;
    }
    return false;
}

Ref<ClimbPoint> ClimbController::GetNearestClimbPoint(const Transform& ledge, Vector3 hitPoint) {
    Ref<ClimbPoint> nearest;
    float best = mathf::Infinity;
    for (const Ref<ClimbPoint>& point : ledge.gameObject().getComponentsInChildren<ClimbPoint>()) {
        const float distance = Vector3::distance(point->transform().position(), hitPoint);
        // The strict comparison keeps the first of equally near points. A ledge without points
        // leaves the result null, which both callers test.
        if (distance < best) {
            best = distance;
            nearest = point;
        }
    }
    return nearest;
}

Vector3 ClimbController::GetHandPos(const Transform& ledge, AvatarTarget hand, std::optional<Vector3> offset) const {
    const Vector3 o = offset.value_or(kHandOffset);
    // The player faces against the ledge's forward axis, so the player's right is the ledge's
    // left, and subtracting side below accounts for that. For an unrotated ledge at the origin the
    // default offset puts the right hand at (-0.35, 0.1, 0) and any other body part at (0.35, 0.1,
    // 0).
    const Vector3 side = hand == AvatarTarget::RightHand ? ledge.right() : -ledge.right();
    return ledge.position() + transform().forward() * o.z + Vector3::up() * o.y - side * o.x;
}

// Needs a non-null currentPoint, which it dereferences at once. Without a handOffset GetHandPos
// uses its default.
void ClimbController::startLedgeMove(const ClimbAction& action, std::optional<Vector3> handOffset) {
    startRoutine(JumpToLedge(action.animationName, Ref<Transform>(&currentPoint->transform()), action.MatchStratTime,
                             action.MatchTargetTime, action.MatchBodyPart, handOffset));
}

// The name and offset are taken by value because the routine goes on after its caller has
// returned.
Routine ClimbController::JumpToLedge(std::string anim, Ref<Transform> ledge, float matchStartTime,
                                     float matchTargetTime, AvatarTarget hand, std::optional<Vector3> handOffset) {
    if (!ledge) co_return;
    // The hand target is computed once, before the turn to the wall, so the offset's z part
    // follows the heading the player has at that moment.
    const VaultAndClimbManager::MatchTargetParams match{GetHandPos(*ledge, hand, handOffset), hand, Vector3::one(),
                                                        matchStartTime, matchTargetTime};
    // The player faces the wall.
    const Quaternion facing = Quaternion::lookRotation(-ledge->forward());
    co_await VaultAndClimbManager::instance->DoAction(std::move(anim), match, facing, true);
    // Set again once the move is over, so the player ends up hanging even if the flag was cleared
    // meanwhile.
    playerController->isHanging = true;
}

Routine ClimbController::JumpFromHang() {
    for (const Ref<ClimbAction>& action : std::vector<Ref<ClimbAction>>(actionList)) {
        if (!action || !isCodeY(*action, -2)) continue;
        // Cleared before the move, so update leaves the hanging branch straight away. Without an
        // action of code y = -2 this line is not reached and the player stays hanging.
        playerController->isHanging = false;
        co_await VaultAndClimbManager::instance->DoAction(action->animationName, std::nullopt, Quaternion::identity(),
                                                          false);
        // Control returns only after the awaited move has ended.
        VaultAndClimbManager::instance->SetControl(true);
    }
}

Routine ClimbController::ClimbFromHang() {
    for (const Ref<ClimbAction>& action : std::vector<Ref<ClimbAction>>(actionList)) {
        if (!action || !isCodeY(*action, 2)) continue;
        playerController->isHanging = false;
        // No match target and no turn are passed: the clip alone carries the player up, and the
        // step below then moves the body half a unit forward.
        co_await VaultAndClimbManager::instance->DoAction(action->animationName, std::nullopt, Quaternion::identity(),
                                                          false);
        Transform& body = transform();
        body.setPosition(body.position() + body.forward() * kClimbUpStep);
        playerController->EnableCharaterController();
        // The player moves freely meanwhile; a move begun in that time keeps control to itself.
        const uint64_t moves = VaultAndClimbManager::instance->actionsStarted();
        co_await Wait::seconds(kClimbUpControlDelay);
        // If the counter read 7 before the wait and reads 8 now, another move has begun, and
        // giving control back here would interfere with it.
        if (VaultAndClimbManager::instance->actionsStarted() == moves) VaultAndClimbManager::instance->SetControl(true);
    }
}
