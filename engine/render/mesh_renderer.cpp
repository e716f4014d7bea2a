/*
 * Supplies bounds and a drawable mesh from the MeshFilter beside the renderer, looked up afresh on
 * each call; a missing filter or mesh yields default Bounds or null.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/mesh/mesh_filter.h"

namespace engine {

Bounds MeshRenderer::localBounds() const {
    const Ref<MeshFilter> filter = getComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
    return mesh ? mesh->bounds() : Bounds();
}

const Mesh* MeshRenderer::meshForDrawing(Matrix4x4& objectToWorld) {
    const Ref<MeshFilter> filter = getComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
    // Written only when there is a mesh, so callers must check the result first.
    if (mesh) objectToWorld = transform().localToWorldMatrix();
    return mesh;
}

}  // namespace engine
