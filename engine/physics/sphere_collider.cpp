/*
 * Checks a sphere collider's radius and centre and turns them, with the object's scale, into a
 * shape description.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::absolute;

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void SphereCollider::setCenter(Vector3 center) {
    center_ = center;
    shapeChanged();
}

void SphereCollider::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    v.field("radius", typeOf<float>(), &radius_);
    v.field("center", typeOf<Vector3>(), &center_);
}

bool SphereCollider::describe(Vector3 scale, detail::ShapeDesc& out, std::string& problem) const {
    // Written as a negated comparison so that NaN is refused too.
    if (!(radius_ > 0.0f) || !std::isfinite(radius_)) {
        problem = "the sphere radius must be positive";
        return false;
    }
    if (!center_.isFinite()) {
        problem = "the centre is not finite";
        return false;
    }
    const Vector3 s = absolute(scale);
    out.kind = detail::ShapeKind::Sphere;
    // A sphere stays round, so the largest axis decides: radius 0.5 under scale (2, -3, 1) gives
    // 1.5.
    out.radius = radius_ * std::max({s.x, s.y, s.z});
    out.center = Vector3::scale(center_, scale);
    return true;
}

}  // namespace engine
