#pragma once
// A capsule collider: a cylinder with a hemisphere at each end, along one of its object's axes.

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    ENGINE_CLASS(CapsuleCollider, Collider)
public:
    // Before scale [Limit: > 0]. Default 0.5.
    float radius() const { return radius_; }
    void setRadius(float radius);
    // Total length from tip to tip, before scale [Limit: >= 0]; a height below twice the radius makes
    // a sphere. Default 2.
    float height() const { return height_; }
    void setHeight(float height);
    // The axis of the capsule: 0 X, 1 Y, 2 Z of the object [Limit: 0..2]. Default 1.
    int direction() const { return direction_; }
    void setDirection(int axis);
    // Centre in the object's local space. Default (0, 0, 0).
    Vector3 center() const { return center_; }
    void setCenter(Vector3 center);

    void visitFields(FieldVisitor& v) override;

protected:
    bool describe(Vector3 scale, detail::ShapeDesc& out, std::string& problem) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
    Vector3 center_;
};

}  // namespace engine
