#pragma once
// A sphere collider.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
    ENGINE_CLASS(SphereCollider, Collider)
public:
    // Before scale [Limit: > 0]. Default 0.5.
    float radius() const { return radius_; }
    void setRadius(float radius);
    // Centre in the object's local space. Default (0, 0, 0).
    Vector3 center() const { return center_; }
    void setCenter(Vector3 center);

    void visitFields(FieldVisitor& v) override;

protected:
    bool describe(Vector3 scale, detail::ShapeDesc& out, std::string& problem) const override;

private:
    float radius_ = 0.5f;
    Vector3 center_;
};

}  // namespace engine
