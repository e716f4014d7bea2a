#pragma once
// Draws a mesh deformed by bones: linear blend skinning on the CPU.
//
// Vertex v (in the renderer's local space at bind time) is posed as
//     v' = W2L * sum_k (w_k / sum w) * (bone_k.localToWorld * bindpose_k) * v
// where W2L is the renderer object's current world-to-local matrix and k runs over the vertex's four
// influences. At the bind pose every product is the identity, so a mesh bakes to its own vertices.
// Normals and tangent directions go through the same blended matrix and are renormalised; the
// tangent's w is kept. A vertex whose weights sum to 0 (or a mesh without bone weights) stays put.
//
// An influence whose bone is missing or destroyed counts as its bind pose (identity). Bone weights
// naming a bone the renderer (or the mesh's bind poses) lacks are reported once per bake (once per
// renderer while drawing) and count as the bind pose too.

#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "engine/mesh/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
    ENGINE_CLASS(SkinnedMeshRenderer, Renderer)
public:
    Ref<Mesh> sharedMesh;
    // Indexed by the bone indexes of the mesh's bone weights, aligned with its bind poses.
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    // When set, bounds() follow the current pose; otherwise they are the mesh's bind-pose bounds.
    bool updateWhenOffscreen = false;
    ENGINE_FIELDS(sharedMesh, bones, rootBone, updateWhenOffscreen)

    // Writes the current pose into `mesh`: a copy of the shared mesh (sub-meshes, texture channels,
    // colours) with posed positions, normals and tangents, and without bone weights, bind poses or
    // blend shapes. The positions are relative to the renderer's position and rotation; with useScale
    // they are in its full local space (scale included), as Transform::transformPoint expects.
    // Without a shared mesh `mesh` is cleared, with a warning.
    void bakeMesh(Mesh& mesh, bool useScale = false);

    Bounds localBounds() const override;
    const Mesh* meshForDrawing(Matrix4x4& objectToWorld) override;

private:
    // Poses the shared mesh into out (positions in the full local space).
    bool skin(std::vector<Vector3>& positions, std::vector<Vector3>& normals, std::vector<Vector4>& tangents,
              bool reportMissingBones) const;
    std::unique_ptr<Mesh> drawMesh_;  // the posed copy drawing uses
    uint64_t drawMeshSource_ = 0;     // version of the shared mesh it was copied from
    const Mesh* drawMeshOf_ = nullptr;
    mutable bool reportedMissingBones_ = false;
    // The last bake: into which mesh (and its version after the bake), from which mesh and version.
    Ref<Mesh> bakedInto_;
    uint64_t bakedVersion_ = 0;
    Ref<Mesh> bakedFrom_;
    uint64_t bakedFromVersion_ = 0;
};

}  // namespace engine
