/*
 * Rebuilds the list of visible targets from scratch on a timer. Each scan gathers colliders in a
 * sphere, then drops those outside the cone and those behind an obstacle, so the costlier ray is
 * cast only for candidates that passed the angle test. DireFromAngel is a separate helper that the
 * scan does not use.
 */
#include "game/FieldOfVeiw.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(FieldOfVeiw, viewRadius, viewAngel, Enemy, Obstcale, visibleTagets, timer)

namespace {
constexpr float kScanSeconds = 0.5f;
constexpr float kSamePlace = 1e-5f;
}  // namespace

void FieldOfVeiw::update() {
    timer += Time::deltaTime();
    if (timer < kScanSeconds) return;
    VisibleTarget();
    // Restarting from zero drops the overshoot: with frames of 0.2 s a scan runs every 0.6 s.
    timer = 0;
}

void FieldOfVeiw::VisibleTarget() {
    visibleTagets.clear();
    const Vector3 here = transform().position();
    for (const Ref<Collider>& c : Physics::overlapSphere(here, viewRadius, Enemy)) {
        const Ref<Transform> target(&c->transform());
        const Vector3 offset = target->position() - here;
        const float distance = offset.magnitude();
        // Avoids dividing by a length near zero when the target sits on the scanner.
        const Vector3 d = distance > kSamePlace ? offset / distance : Vector3::zero();
        // Half the angle lies on either side of the axis: 90 accepts directions less than 45
        // degrees off it.
        if (Vector3::angle(d, transform().forward()) >= viewAngel / 2) continue;
        // The ray ends at the target's position, so an obstacle farther away does not hide it.
        if (Physics::raycast(here, d, distance, Obstcale)) continue;
        // Several colliders can share one transform, which must be listed once.
        if (std::find(visibleTagets.begin(), visibleTagets.end(), target) == visibleTagets.end())
            visibleTagets.push_back(target);
    }
}

Vector3 FieldOfVeiw::DireFromAngel(float angelInDgree, bool angelIsGlobel) const {
    if (!angelIsGlobel) angelInDgree += transform().eulerAngles().y;
    const float radians = angelInDgree * mathf::Deg2Rad;
    // Yaw starts at +z and turns towards +x, hence sine on x and cosine on z: 0 gives (0, 0, 1)
    // and 90 gives (1, 0, 0).
    return {std::sin(radians), 0, std::cos(radians)};
}
