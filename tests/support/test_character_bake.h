#pragma once
// The test character's cut-data bake: a driver that places the cut positions and builds every cut's
// index lists, rings and caps and every chunk from the bake helpers (plane split, direct connections,
// opposite indexes, influencing bones, adjacency, bone queries).

#include <vector>

#include "dismemberment/BonesClass.h"
#include "dismemberment/SO_Storage.h"
#include "engine/math/vector.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace testing_support {

// One cut position: a point of the cut plane and the plane's normal, pointing away from the parent
// joint (world space, the character standing in its bind pose).
struct BakeCut {
    engine::Vector3 point;
    engine::Vector3 normal;
};

// The cut positions of one selected bone, from its parent joint outwards. The centre bone has none:
// its one cut index takes the whole mesh and has no ring.
struct BakeBone {
    engine::Transform* bone = nullptr;
    std::vector<BakeCut> cuts;
};

struct BakeInput {
    const engine::SkinnedMeshRenderer* smr = nullptr;
    // The first vertices of the mesh form the surface; after them come the sew vertices, one per cap,
    // handed out in the order the bake makes the caps.
    int surfaceVertexCount = 0;
    // The selected bones in hierarchy order; the first is the centre bone.
    std::vector<BakeBone> bones;
};

// The number of sew vertices the bake uses for `input` (one per cap).
int bakeSewVertexCount(const BakeInput& input);
// Places the sew vertices of `mesh` (the renderer's mesh, in bind pose: position at the centre of
// their ring, weighted like it), then fills `storage` from it.
void bakeCutData(const BakeInput& input, engine::Mesh& mesh, Quillmarsh::Rendvane::SO_Storage& storage);
// The component's records of the selected bones (rendBone left for the caller), index-aligned with the
// cut data that bakeCutData makes from the same input.
std::vector<Quillmarsh::Rendvane::BonesClass> bakeBoneRecords(const BakeInput& input);

}  // namespace testing_support
