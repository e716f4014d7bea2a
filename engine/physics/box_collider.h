#pragma once
// A box collider: a box of `size` around `center`, aligned with its object's axes.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
    ENGINE_CLASS(BoxCollider, Collider)
public:
    // Full size along the object's local axes, before scale [Limit: each > 0]. Default (1, 1, 1).
    // Added at run time to an object with a MeshFilter and a mesh, the box takes the mesh's bounds
    // (size and centre) instead.
    Vector3 size() const { return size_; }
    void setSize(Vector3 size);
    // Centre in the object's local space. Default (0, 0, 0).
    Vector3 center() const { return center_; }
    void setCenter(Vector3 center);

    void visitFields(FieldVisitor& v) override;

protected:
    void engineAwake() override;
    void onLoaded() override { fromData_ = true; }
    void onCloned(const Component&) override { fromData_ = true; }
    bool describe(Vector3 scale, detail::ShapeDesc& out, std::string& problem) const override;

private:
    Vector3 size_ = Vector3::one();
    Vector3 center_;
    bool fromData_ = false;  // loaded or cloned: keep the size it came with
};

}  // namespace engine
