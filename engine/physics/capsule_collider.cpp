/*
 * Checks the capsule's settings and turns them into a scaled shape: a radius and half the length
 * of the straight part between the two hemispheres.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::absolute;

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = axis;
    shapeChanged();
}

void CapsuleCollider::setCenter(Vector3 center) {
    center_ = center;
    shapeChanged();
}

void CapsuleCollider::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    v.field("radius", typeOf<float>(), &radius_);
    v.field("height", typeOf<float>(), &height_);
    v.field("direction", typeOf<int>(), &direction_);
    v.field("center", typeOf<Vector3>(), &center_);
}

bool CapsuleCollider::describe(Vector3 scale, detail::ShapeDesc& out, std::string& problem) const {
    // The negated comparison also refuses NaN.
    if (!(radius_ > 0.0f) || !std::isfinite(radius_)) {
        problem = "the capsule radius must be positive";
        return false;
    }
    if (!(height_ >= 0.0f) || !std::isfinite(height_)) {
        problem = "the capsule height must not be negative";
        return false;
    }
    // Has to come before the axis is used to index the scale below.
    if (direction_ < 0 || direction_ > 2) {
        problem = "the capsule direction must be 0 (X), 1 (Y) or 2 (Z)";
        return false;
    }
    if (!center_.isFinite()) {
        problem = "the centre is not finite";
        return false;
    }
    const Vector3 s = absolute(scale);
    const int a = direction_;
    out.kind = detail::ShapeKind::Capsule;
    out.axis = a;
    // The two axes across the capsule: direction 1 picks 2 and 0. The larger scale counts for
    // both, as the cross-section stays round.
    out.radius = radius_ * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    // Height 2 and radius 0.5 at scale 1 give 1 - 0.5 = 0.5. A height of 0.6 would give -0.2,
    // which becomes 0, a sphere.
    out.halfSegment = std::max(0.0f, height_ * s[a] * 0.5f - out.radius);
    out.center = Vector3::scale(center_, scale);
    return true;
}

}  // namespace engine
