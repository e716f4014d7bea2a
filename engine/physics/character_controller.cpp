#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/physics_system.h"

namespace engine {

void CharacterController::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CharacterController::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CharacterController::setCenter(Vector3 center) {
    center_ = center;
    shapeChanged();
}

void CharacterController::setSlopeLimit(float degrees) { slopeLimit_ = degrees; }
void CharacterController::setStepOffset(float height) { stepOffset_ = height; }
void CharacterController::setSkinWidth(float width) { skinWidth_ = width; }

void CharacterController::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    v.field("radius", typeOf<float>(), &radius_);
    v.field("height", typeOf<float>(), &height_);
    v.field("center", typeOf<Vector3>(), &center_);
    v.field("slopeLimit", typeOf<float>(), &slopeLimit_);
    v.field("stepOffset", typeOf<float>(), &stepOffset_);
    v.field("skinWidth", typeOf<float>(), &skinWidth_);
}

bool CharacterController::describe(Vector3 scale, detail::ShapeDesc& out, std::string& problem) const {
    if (!(radius_ > 0.0f) || !std::isfinite(radius_)) {
        problem = "the controller radius must be positive";
        return false;
    }
    if (!(height_ >= 0.0f) || !std::isfinite(height_)) {
        problem = "the controller height must not be negative";
        return false;
    }
    if (!center_.isFinite()) {
        problem = "the centre is not finite";
        return false;
    }
    const Vector3 s = detail::absolute(scale);
    out.kind = detail::ShapeKind::Capsule;
    out.axis = 1;
    out.upright = true;
    out.radius = radius_ * std::max(s.x, s.z);
    out.halfSegment = std::max(0.0f, height_ * s.y * 0.5f - out.radius);
    out.center = Vector3::scale(center_, scale);
    return true;
}

// The move runs in three sweeps of the capsule: up (the upward motion plus the step offset), sideways
// (up to four slides along what it meets) and down (the step it rose plus the downward motion). The
// down sweep probes a little further than it moves so that a capsule resting on the ground, a skin
// width above it, still finds it and reports Below. A stepped move that would end on something too
// steep or higher than the step offset is made again without the step.
//
// What the capsule touches counts as ground it may walk up when its normal is within the slope limit
// and the contact is no higher than the step offset above the capsule's bottom; anything else is a
// wall, along which the capsule slides horizontally. Every stop keeps the skin width between the
// capsule and the surface, measured along the surface's normal.
CollisionFlags CharacterController::move(Vector3 motion) {
    if (!isInWorld()) return CollisionFlags::None;
    if (!motion.isFinite()) {
        Log::warning("CharacterController on '" + gameObject().name() + "': the move is not finite; it stays put");
        return CollisionFlags::None;
    }
    detail::PhysicsWorld& world = PhysicsSystem::get().world();
    world.syncIfMoved();  // this object or what it may meet may have moved since the last sync
    if (!isInWorld()) return CollisionFlags::None;

    const detail::ShapeGeometry& geo = detail::PhysicsWorld::state(*this).geometry;
    const Vector3 start = geo.position;
    const float bottomOffset = geo.desc.halfSegment + geo.desc.radius;  // centre to the capsule's bottom
    const float skin = std::max(skinWidth_, 1e-4f);
    const float probe = skin * 1.5f;
    const float stepHeight = std::max(stepOffset_, 0.0f);
    const float cosLimit = std::cos(mathf::clamp(slopeLimit_, 0.0f, 180.0f) * mathf::Deg2Rad);
    const Vector3 up = Vector3::up();

    Vector3 origin = start;
    for (int i = 0; i < 4; ++i) {
        const Vector3 push = world.penetration(*this, origin);
        if (push.sqrMagnitude() < 1e-12f) break;
        origin += push;
    }
    const float startBottom = origin.y - bottomOffset;

    // How far to go along `dir` towards a hit so that the skin remains along the surface normal.
    auto stopAt = [skin](const detail::SweepHit& hit, Vector3 dir, float wanted) {
        const float facing = -Vector3::dot(dir, hit.normal);
        const float back = facing > 1e-3f ? skin / facing : wanted;
        return mathf::clamp(hit.distance - back, 0.0f, wanted);
    };

    const Vector3 horizontal{motion.x, 0.0f, motion.z};
    const bool sideways = horizontal.sqrMagnitude() > 1e-12f;
    const float rise = std::max(motion.y, 0.0f);
    const float fall = std::max(-motion.y, 0.0f);

    struct Result {
        Vector3 pos;
        CollisionFlags flags = CollisionFlags::None;
        bool stepValid = true;
    };
    auto attempt = [&](float step) {
        Result r;
        Vector3 pos = origin;
        // Up.
        float risen = 0.0f;
        if (rise + step > 0.0f) {
            const float wanted = rise + step;
            auto hit = world.sweepCharacter(*this, pos, up, wanted + skin);
            risen = hit ? stopAt(*hit, up, wanted) : wanted;
            if (hit && rise > 0.0f && risen < rise) r.flags = r.flags | CollisionFlags::Above;
            pos += up * risen;
        }
        const float stepped = std::max(0.0f, risen - rise);
        // Sideways.
        Vector3 remaining = horizontal;
        for (int i = 0; i < 4 && remaining.sqrMagnitude() > 1e-12f; ++i) {
            const float len = remaining.magnitude();
            const Vector3 dir = remaining / len;
            auto hit = world.sweepCharacter(*this, pos, dir, len + skin * 4);
            if (!hit || hit->distance > len + skin * 4) {
                pos += remaining;
                break;
            }
            const float travel = stopAt(*hit, dir, len);
            pos += dir * travel;
            Vector3 rest = dir * (len - travel);
            const Vector3 n = hit->normal;
            const bool walkable = n.y >= cosLimit && hit->point.y <= pos.y - bottomOffset - stepped + stepHeight + 1e-3f;
            if (walkable) {
                rest -= n * Vector3::dot(rest, n);
            } else {
                r.flags = r.flags | CollisionFlags::Sides;
                const Vector3 wall = Vector3(n.x, 0.0f, n.z).normalized();
                rest -= wall * Vector3::dot(rest, wall);
                rest.y = 0.0f;
            }
            remaining = rest;
        }
        // Down.
        const float drop = stepped + fall;
        if (auto hit = world.sweepCharacter(*this, pos, -up, drop + probe)) {
            pos -= up * stopAt(*hit, -up, drop);
            if (hit->normal.y > 0.0f) r.flags = r.flags | CollisionFlags::Below;
            const bool landedHigher = pos.y - bottomOffset > startBottom + 1e-3f;
            if (stepped > 0.0f && landedHigher &&
                (hit->normal.y < cosLimit || hit->point.y > startBottom + stepHeight + 1e-3f))
                r.stepValid = false;
        } else {
            pos -= up * drop;
        }
        r.pos = pos;
        return r;
    };

    Result result = attempt(sideways ? stepHeight : 0.0f);
    if (!result.stepValid) result = attempt(0.0f);
    const Vector3 pos = result.pos;
    const CollisionFlags flags = result.flags;

    const Vector3 delta = pos - start;
    Transform& t = transform();
    const uint64_t writesBefore = detail::transformWrites;
    t.setPosition(t.position() + delta);
    world.placeCollider(*this);
    world.ownWriteDone(writesBefore);
    const float dt = Time::deltaTime();
    velocity_ = dt > 0.0f ? delta / dt : Vector3::zero();
    flags_ = flags;
    return flags;
}

}  // namespace engine
