#pragma once
// Renderers: the components cameras and command buffers draw. A renderer draws its mesh's sub-mesh i
// with material i; a renderer with more materials than its mesh has sub-meshes draws the last
// sub-mesh again with each extra material, and one with fewer draws only the sub-meshes that have a
// material.
//
// Material arrays: the shared array holds the assets as assigned (or loaded). materials() makes the
// renderer's own instances on first access: every shared material that is not already this
// renderer's instance is copied into a new material named "<name> (Instance)", and the shared array
// then holds the instances. Materials given to setMaterials() count as the renderer's instances.
// A clone of a renderer starts with the original's current array and makes its own instances on its
// first access.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/geometry.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/material.h"

namespace engine {

class Mesh;

class Renderer : public Behaviour {
    ENGINE_CLASS(Renderer, Behaviour)
public:
    const std::vector<Ref<Material>>& sharedMaterials() const { return sharedMaterials_; }
    void setSharedMaterials(std::vector<Ref<Material>> materials);
    // The first shared material, or null.
    Ref<Material> sharedMaterial() const;
    // Sets the first slot (making one when the array is empty).
    void setSharedMaterial(Ref<Material> material);

    std::vector<Ref<Material>> materials();
    void setMaterials(std::vector<Ref<Material>> materials);
    Ref<Material> material();
    void setMaterial(Ref<Material> material);

    // World-space bounds of what the renderer draws; zero size at the object's position without a mesh.
    virtual Bounds bounds() const;
    // The same in the object's local space.
    virtual Bounds localBounds() const;

    // What a draw uses: the mesh (in the space of `objectToWorld`) or null when there is nothing to
    // draw. Skinned renderers skin the current pose here.
    virtual const Mesh* meshForDrawing(Matrix4x4& objectToWorld) = 0;

    void visitFields(FieldVisitor& v) override;

protected:
    Renderer() = default;
    void onCloned(const Component& source) override;

private:
    bool isOwnInstance(const Material* m) const;
    std::vector<Ref<Material>> sharedMaterials_;
    std::vector<Ref<Material>> ownInstances_;  // not reflected: a clone makes its own
};

}  // namespace engine
