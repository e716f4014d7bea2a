#pragma once
// A convex mesh collider: the convex hull of a mesh's vertices (at most 255 hull vertices; a finer
// hull is simplified). It follows its object's scale per axis. A mesh with no vertices, or whose
// vertices span no volume, makes no collider (a warning; it takes part in nothing). The hull is
// rebuilt when the mesh changes.
//
// Only convex colliders are built: with `convex` off the collider warns and takes part in nothing.

#include <memory>

#include "engine/mesh/mesh.h"
#include "engine/physics/collider.h"

namespace engine {

class MeshCollider final : public Collider {
    ENGINE_CLASS(MeshCollider, Collider)
public:
    static constexpr int kVertexLimit = 255;

    // The mesh whose vertices make the hull (an asset; not owned). Added at run time to an object
    // with a MeshFilter, the collider takes that filter's mesh.
    const Ref<Mesh>& sharedMesh() const { return sharedMesh_; }
    void setSharedMesh(Ref<Mesh> mesh);
    // Default true.
    bool convex() const { return convex_; }
    void setConvex(bool convex);

    void visitFields(FieldVisitor& v) override;

protected:
    void engineAwake() override;
    void onLoaded() override { fromData_ = true; }
    void onCloned(const Component&) override { fromData_ = true; }
    bool describe(Vector3 scale, detail::ShapeDesc& out, std::string& problem) const override;
    bool shapeSourceChanged() const override;

private:
    Ref<Mesh> sharedMesh_;
    bool convex_ = true;
    bool fromData_ = false;
    // The hull of the last mesh version and scale it was built for.
    mutable std::shared_ptr<const detail::HullData> hull_;
    mutable const Mesh* hullMesh_ = nullptr;
    mutable uint64_t hullVersion_ = 0;
    mutable Vector3 hullScale_;
    mutable std::string hullProblem_;
};

}  // namespace engine
