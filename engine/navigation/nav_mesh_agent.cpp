// The agent keeps its path as a Detour path corridor: the polygons from its own to the destination's.
// Moving slides the start of the corridor along the mesh surface; a destination that stays in the
// corridor's last polygon only moves the corridor's end, anything else plans the path again (a
// bounded search, so an unreachable destination ends in a partial path instead of a long search).
// The corners of the straightened path are refreshed after every change and give the steering
// target and the remaining distance.

#include "engine/navigation/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/detail/nav_world.h"
#include "engine/navigation/navigation_system.h"
#include "engine/runtime/runtime.h"

namespace engine {

namespace {
// Each kind is a separate bit, so that one unsigned can remember which warnings were given.
enum Warning : unsigned { kDisabled = 1, kNotFinite = 2, kNoMesh = 4, kOffMesh = 8, kFarDestination = 16 };

detail::NavWorld& world() { return Runtime::current().system<NavigationSystem>().world(); }

// The tuning fields are public and can hold anything; negative values, NaN and infinity all count
// as 0 here, so an infinite speed means standing still.
float finiteAtLeastZero(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
}  // namespace

// The corridor allocates its polygon buffer in init, which has to happen before place can reset
// it.
NavMeshAgent::NavMeshAgent() : path_(std::make_unique<detail::AgentPath>()) {
    path_->corridor.init(detail::kMaxPathPolys);
}

// An agent still registered has to leave the system, which would otherwise keep a hook into a
// destroyed object. The runtime may already be gone at this point, hence the check.
NavMeshAgent::~NavMeshAgent() {
    if (registered_ && Runtime::exists())
        if (auto* sys = Runtime::current().findSystem<NavigationSystem>()) sys->remove(*this);
}

// Nothing in this class clears the bits, so disabling and enabling the agent does not repeat a
// warning. A bad destination and a bad velocity share kNotFinite, so only the first of them is
// logged.
void NavMeshAgent::warnOnce(int kind, const char* text) {
    if (warned_ & unsigned(kind)) return;
    warned_ |= unsigned(kind);
    Log::warning("Navigation agent on '" + gameObject().name() + "': " + text);
}

void NavMeshAgent::engineEnable() {
    Runtime::current().system<NavigationSystem>().add(*this);
    registered_ = true;
}

void NavMeshAgent::engineDisable() {
    if (registered_)
        if (auto* sys = Runtime::current().findSystem<NavigationSystem>()) sys->remove(*this);
    registered_ = false;
    // Switched off, the agent lets go of the mesh; switched on again it finds its place anew.
    detail::AgentPath& p = *path_;
    p.placed = false;
    p.hasDestination = false;
    p.status = NavMeshPathStatus::PathInvalid;
    p.velocity = p.desired = {};
    p.velocityOverride = false;
    p.cornerCount = 0;
    p.remaining = 0;
    // With this cleared, the next place starts from the object's transform and not from the old
    // position on the mesh.
    p.wrote = false;
}

// Puts the agent on the current mesh and plans again if it has a destination. On failure it stays
// unplaced but keeps the destination, so step can try again on the next frame.
bool NavMeshAgent::place() {
    detail::AgentPath& p = *path_;
    detail::NavWorld& w = world();
    p.placed = false;
    if (!w.ready()) return false;
    const float r = w.settings.agentRadius;
    const Vector3 from = updatePosition || !p.wrote ? transform().position() : p.position;
    Vector3 point;
    // Unlike snap, there is no second search over the whole mesh, which could carry a misplaced
    // agent across the level. The defaults reach 2 units sideways and 3 up and down.
    const dtPolyRef ref = w.nearest(from, {2 * r + 1, w.settings.agentHeight + 1, 2 * r + 1}, point);
    if (!ref) {
        warnOnce(kOffMesh, "it is not close enough to the navigation mesh to stand on it");
        return false;
    }
    p.corridor.reset(ref, detail::xyz(point));
    p.position = point;
    p.placed = true;
    p.version = w.version;
    // The corridor now holds just the polygon underfoot. An invalid status makes plan run a full
    // search instead of only moving the end of a path that is gone.
    p.status = NavMeshPathStatus::PathInvalid;
    p.cornerCount = 0;
    p.remaining = 0;
    if (p.hasDestination) plan();
    return true;
}

// Expects a placed agent, a ready mesh and the target in p.requested. It snaps the requested point
// and not the earlier snapped one, so a rebuilt mesh gets a fresh nearest point.
bool NavMeshAgent::plan() {
    detail::AgentPath& p = *path_;
    detail::NavWorld& w = world();
    Vector3 snapped;
    const dtPolyRef endRef = w.snap(p.requested, snapped);
    if (!endRef) {
        p.status = NavMeshPathStatus::PathInvalid;
        p.cornerCount = 0;
        return false;
    }
    p.destination = snapped;
    // Holds for a partial path too: if the new target lies in the polygon where that path ends, it
    // can be reached, and the status becomes complete.
    if (p.status != NavMeshPathStatus::PathInvalid && endRef == p.corridor.getLastPoly()) {
        p.corridor.moveTargetPosition(detail::xyz(snapped), w.query.get(), &w.filter);
        p.status = NavMeshPathStatus::PathComplete;
    } else {
        // A path of more than 256 polygons is cut off at the far end. Its last polygon then
        // differs from endRef, so it counts as partial although the destination may be reachable.
        dtPolyRef polys[detail::kMaxPathPolys];
        int count = 0;
        const dtStatus st = w.query->findPath(p.corridor.getFirstPoly(), endRef, detail::xyz(p.position),
                                              detail::xyz(snapped), &w.filter, polys, &count, detail::kMaxPathPolys);
        if (dtStatusFailed(st) || count == 0) {
            p.status = NavMeshPathStatus::PathInvalid;
            // Shrinks the corridor to the polygon the agent stands on, so that nothing of the
            // previous path is left to follow.
            p.corridor.reset(p.corridor.getFirstPoly(), detail::xyz(p.position));
            p.cornerCount = 0;
            p.remaining = 0;
            return false;
        }
        Vector3 end = snapped;
        if (polys[count - 1] != endRef) {
            // Unreachable: head for the point of the last reachable polygon nearest to the destination.
            float closest[3];
            if (dtStatusSucceed(w.query->closestPointOnPoly(polys[count - 1], detail::xyz(snapped), closest, nullptr)))
                end = detail::vec(closest);
            p.status = NavMeshPathStatus::PathPartial;
        } else {
            p.status = NavMeshPathStatus::PathComplete;
        }
        // Sets the polygons and the target but not the corridor's own position, which already lies
        // in the first polygon from place or the last move.
        p.corridor.setCorridor(detail::xyz(end), polys, count);
    }
    refreshCorners();
    return true;
}

// Must run after each change to the corridor or the position, since steering and remainingDistance
// read only what is stored here.
void NavMeshAgent::refreshCorners() {
    detail::AgentPath& p = *path_;
    p.cornerCount = 0;
    p.remaining = 0;
    if (p.status == NavMeshPathStatus::PathInvalid) return;
    detail::NavWorld& w = world();
    // Corners the agent practically stands on are left out, so the count can be 0 on arrival; the
    // remaining distance is then 0 as well.
    p.cornerCount = p.corridor.findCorners(p.corners, p.cornerFlags, p.cornerPolys, detail::kMaxCorners,
                                           w.query.get(), &w.filter);
    Vector3 from = p.position;
    // Adds up the legs from the agent through the corners: from (0, 0, 0) over (3, 0, 4) to (3, 0,
    // 10) gives 5 + 6 = 11.
    for (int i = 0; i < p.cornerCount; ++i) {
        const Vector3 c = detail::vec(&p.corners[i * 3]);
        p.remaining += Vector3::distance(from, c);
        from = c;
    }
    // The end flag is missing when the path has more corners than the 16 that fit. The rest is
    // then taken as a straight line to the target, so the sum can be too short but not too long.
    const bool endSeen = p.cornerCount > 0 && (p.cornerFlags[p.cornerCount - 1] & DT_STRAIGHTPATH_END);
    if (p.cornerCount > 0 && !endSeen) p.remaining += Vector3::distance(from, detail::vec(p.corridor.getTarget()));
}

bool NavMeshAgent::setDestination(Vector3 target) {
    if (!isActiveAndEnabled()) {
        warnOnce(kDisabled, "setDestination needs an enabled agent on an active object; it is ignored");
        return false;
    }
    if (!target.isFinite()) {
        warnOnce(kNotFinite, "a destination that is not finite is ignored");
        return false;
    }
    detail::NavWorld& w = world();
    if (!w.ready()) {
        warnOnce(kNoMesh, "there is no navigation mesh; the destination is ignored");
        return false;
    }
    detail::AgentPath& p = *path_;
    // A stale version means the corridor's polygon references belong to a replaced mesh, so the
    // agent has to be placed before they are used.
    if ((!p.placed || p.version != w.version) && !place()) return false;
    // The same destination again (a script that sets it every frame): the path already leads there.
    if (p.hasDestination && p.status == NavMeshPathStatus::PathComplete && target.x == p.requested.x &&
        target.y == p.requested.y && target.z == p.requested.z)
        return true;
    // A partial path gets past the test above even for the same target, so each such call searches
    // again. The point found here only proves that a polygon exists; plan snaps once more.
    Vector3 snapped;
    if (!w.snap(target, snapped)) {
        warnOnce(kFarDestination, "the destination has no point of the navigation mesh near it; it is ignored");
        return false;
    }
    const bool had = p.hasDestination;
    const Vector3 before = p.requested;
    p.requested = target;
    p.hasDestination = true;
    if (!plan()) {
        p.hasDestination = had;
        p.requested = before;
        return false;
    }
    return true;
}

Vector3 NavMeshAgent::destination() const {
    return path_->hasDestination ? path_->destination : transform().position();
}

// The velocity is left alone. Without corners step asks for zero velocity, so the agent brakes at
// its acceleration.
void NavMeshAgent::resetPath() {
    detail::AgentPath& p = *path_;
    p.hasDestination = false;
    p.status = NavMeshPathStatus::PathInvalid;
    p.cornerCount = 0;
    p.remaining = 0;
    if (p.placed) p.corridor.reset(p.corridor.getFirstPoly(), detail::xyz(p.position));
}

bool NavMeshAgent::hasPath() const { return path_->hasDestination && path_->status != NavMeshPathStatus::PathInvalid; }
NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return path_->hasDestination ? path_->status : NavMeshPathStatus::PathInvalid;
}
float NavMeshAgent::remainingDistance() const { return hasPath() ? path_->remaining : 0.0f; }

Vector3 NavMeshAgent::steeringTarget() const {
    const detail::AgentPath& p = *path_;
    if (hasPath() && p.cornerCount > 0) return detail::vec(&p.corners[0]);
    if (hasPath()) return detail::vec(p.corridor.getTarget());
    return nextPosition();
}

Vector3 NavMeshAgent::velocity() const { return path_->velocity; }

// The flag lasts for one step but the value stays, so normal steering then accelerates or brakes
// from the written velocity.
void NavMeshAgent::setVelocity(Vector3 v) {
    if (!v.isFinite()) {
        warnOnce(kNotFinite, "a velocity that is not finite is ignored");
        return;
    }
    path_->velocity = v;
    path_->velocityOverride = true;
}

Vector3 NavMeshAgent::desiredVelocity() const { return path_->desired; }

Vector3 NavMeshAgent::nextPosition() const { return path_->placed ? path_->position : transform().position(); }

bool NavMeshAgent::isOnNavMesh() const { return path_->placed; }

void NavMeshAgent::step(float dt) {
    detail::AgentPath& p = *path_;
    detail::NavWorld& w = world();
    // The destination survives the loss of the mesh, and place plans toward it again once there is
    // a new one.
    if (!w.ready()) {
        p.placed = false;
        return;
    }
    if (!p.placed || p.version != w.version) {
        // Compares with what the agent itself wrote last. Offsets up to 0.0001 units (1e-8
        // squared) pass as rounding, so they do not cause a new placement and search every frame.
        if (!place()) return;
    } else if (updatePosition && p.wrote && (transform().position() - p.written).sqrMagnitude() > 1e-8f) {
        // Something else moved the object (a spawner, a script): the agent starts again from there.
        if (!place()) return;
    }
    // Also stops a NaN, and keeps the division by dt below from dividing by zero. Placement comes
    // before it, so an agent finds the mesh even while time stands still.
    if (!(dt > 0.0f)) return;

    // Steering: toward the next corner, braking so as to stop at the stopping distance.
    p.desired = {};
    if (hasPath() && p.cornerCount > 0) {
        Vector3 to = detail::vec(&p.corners[0]) - p.position;
        // Steering is horizontal only; the height follows from the mesh after the move.
        to.y = 0;
        const float d = to.magnitude();
        const bool endSeen = p.cornerFlags[p.cornerCount - 1] & DT_STRAIGHTPATH_END;
        float top = finiteAtLeastZero(speed);
        if (endSeen) {
            // The fastest speed that can still stop in `left` is sqrt(2 * a * left): with a = 8
            // and 0.25 units left, 2 units per second. left / dt prevents overshooting in one
            // step: 0.004 units at dt 0.02 allows 0.2, less than the 0.253 of the root.
            const float left = p.remaining - finiteAtLeastZero(stoppingDistance);
            top = left <= 0.0f ? 0.0f
                               : std::min({top, std::sqrt(2.0f * finiteAtLeastZero(acceleration) * left), left / dt});
        }
        // Directly above or below the corner there is no direction to take, and dividing by d
        // would fail; the desired velocity then stays zero.
        if (d > 1e-5f) p.desired = to * (top / d);
    }
    if (p.velocityOverride) p.velocityOverride = false;
    else p.velocity = Vector3::moveTowards(p.velocity, p.desired, finiteAtLeastZero(acceleration) * dt);

    if (p.velocity.sqrMagnitude() > 0.0f) {
        const Vector3 wanted = p.position + p.velocity * dt;
        // The corridor slides the move along the surface and stops it at the edges, so the
        // position is read back and can differ from the wanted one.
        p.corridor.movePosition(detail::xyz(wanted), w.query.get(), &w.filter);
        p.position = detail::vec(p.corridor.getPos());
        float h = 0;
        // The corridor's height is only approximate; this takes the height from the detail mesh
        // and keeps the approximate one if the query fails.
        if (dtStatusSucceed(w.query->getPolyHeight(p.corridor.getFirstPoly(), detail::xyz(p.position), &h))) p.position.y = h;
        if (hasPath() && p.cornerCount > 0) {
            // Looks at the second corner if there is one, otherwise the first. If it can be seen
            // directly, the corridor is shortened toward it; the range is 15 units at the default
            // radius.
            const int look = std::min(1, p.cornerCount - 1);
            p.corridor.optimizePathVisibility(&p.corners[look * 3], 30.0f * w.settings.agentRadius, w.query.get(),
                                              &w.filter);
        }
    }
    refreshCorners();

    Transform& t = transform();
    if (updatePosition) {
        t.setPosition(p.position);
        // Remembered for the comparison at the start of the next step, which tells the agent's own
        // move from someone else's.
        p.written = p.position;
        p.wrote = true;
    }
    // Without the vertical part the object stays upright on slopes. Below 0.01 units per second
    // (1e-4 squared) the direction means too little to turn to. At 120 degrees per second and dt
    // 0.02 a step turns at most 2.4 degrees.
    const Vector3 flat{p.velocity.x, 0, p.velocity.z};
    if (updateRotation && flat.sqrMagnitude() > 1e-4f)
        t.setRotation(Quaternion::rotateTowards(t.rotation(), Quaternion::lookRotation(flat),
                                                finiteAtLeastZero(angularSpeed) * dt));
}

}  // namespace engine
