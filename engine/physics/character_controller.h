#pragma once
// A character controller: an upright capsule that moves only when told to, sliding along what it
// meets, climbing steps and walkable slopes, and reporting where it touched.
//
// It is a collider: casts and overlaps hit it, triggers report it, and rigid bodies bump into it (it
// does not push them). Its capsule stays upright (world Y) whatever the object's rotation; its centre
// is a point in the object's local space. Scale: the radius by the larger of the absolute X and Z
// world scales, the height by the absolute Y scale. It ignores the trigger switch, and it does not
// collide with the colliders of its own object and its children (a character's own hit boxes and
// bones). Switched off, or on an inactive object, it neither moves nor collides.

#include <cstdint>

#include "engine/physics/collider.h"

namespace engine {

// Where a move touched something. A bit set.
enum class CollisionFlags : uint32_t {
    None = 0,
    Sides = 1,  // something beside the capsule stopped or deflected it
    Above = 2,  // a ceiling stopped an upward move
    Below = 4,  // the capsule rests on something below it: it is grounded
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) { return CollisionFlags(uint32_t(a) | uint32_t(b)); }
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) { return CollisionFlags(uint32_t(a) & uint32_t(b)); }
constexpr bool any(CollisionFlags f) { return f != CollisionFlags::None; }

class CharacterController final : public Collider {
    ENGINE_CLASS(CharacterController, Collider)
public:
    // Before scale [Limit: > 0]. Default 0.5.
    float radius() const { return radius_; }
    void setRadius(float radius);
    // Total height, caps included, before scale [Limit: >= 0; below twice the radius makes a sphere].
    // Default 2.
    float height() const { return height_; }
    void setHeight(float height);
    // Centre of the capsule in the object's local space. Default (0, 0, 0).
    Vector3 center() const { return center_; }
    void setCenter(Vector3 center);
    // Steepest walkable surface, degrees from horizontal [Limit: 0..180]. Default 45. Steeper
    // surfaces act as walls.
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees);
    // Highest step climbed during a horizontal move, world units [Limit: >= 0]. Default 0.3.
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float height);
    // Gap kept between the capsule and what it touches, world units [Limit: > 0]. Default 0.08.
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float width);

    // Moves the object by `motion` (world units, typically speed × frame time), stopping at and
    // sliding along what it meets. First the capsule rises by the upward part of the motion plus the
    // step offset (when the motion has a horizontal part), then moves horizontally, then comes down by
    // the step it rose plus the downward part of the motion. Returns where it touched; nothing happens
    // (and None is returned) while the controller is not in the world or `motion` is not finite.
    CollisionFlags move(Vector3 motion);
    // The last move ended resting on something below.
    bool isGrounded() const { return any(flags_ & CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // Displacement of the last move divided by the frame time it was made in (zero when that was 0).
    Vector3 velocity() const { return velocity_; }

    void visitFields(FieldVisitor& v) override;

protected:
    bool describe(Vector3 scale, detail::ShapeDesc& out, std::string& problem) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Vector3 center_;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
};

}  // namespace engine
