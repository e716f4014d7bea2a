/*
 * Builds one skinned mesh out of several by gathering bones, materials, weights and bind poses
 * into flat lists, fusing the geometry through QMMeshUtility and laying blend shapes over the
 * result. Everything is matched by position, so the lists, the instances and the combined vertices
 * must all follow the order of the filtered parts. The target renderer's mesh, materials and bones
 * are set last, once the weight count has been checked. The root bone comes from a search through
 * the bone hierarchies, with a comparison of depths as fallback.
 */
#include "shared/utility/QMSkinnedMeshUtility.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <unordered_set>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "shared/utility/QMMeshUtility.h"

namespace Quillmarsh::Shared::Utility {

using engine::Matrix4x4;
using engine::Mesh;
using engine::Ref;
using engine::SkinnedMeshRenderer;
using engine::Transform;
using engine::Vector3;

namespace {

// The first position in `bones` that holds the same bone as position `k`; `k` itself when `k` lies
// outside the list.
int firstOccurrence(const std::vector<Ref<Transform>>& bones, int k) {
    // An index outside the list passes through unchanged. For bones A, B, A, C, position 2 gives 0
    // and position 3 gives 3. Bones are compared by pointer, so two empty entries count as the
    // same bone.
    if (k < 0 || static_cast<size_t>(k) >= bones.size()) return k;
    const Transform* bone = bones[static_cast<size_t>(k)].get();
    for (int i = 0; i < k; ++i)
        if (bones[static_cast<size_t>(i)].get() == bone) return i;
    return k;
}

void moveDeltas(std::vector<Vector3>& deltas, const Matrix4x4& m) {
    for (Vector3& d : deltas) d = m.multiplyVector(d);
}

}  // namespace

bool QMSkinnedMeshUtility::CombineSkinnedMeshes(engine::GameObject& rootObj,
                                                const std::vector<Ref<SkinnedMeshRenderer>>& renderers,
                                                bool /*saveMesh*/) {
    return CombineSkinnedMeshesInternal(rootObj, renderers);
}

bool QMSkinnedMeshUtility::CombineSkinnedMeshesInternal(engine::GameObject& rootObj,
                                                        const std::vector<Ref<SkinnedMeshRenderer>>& renderers) {
    // The filtered list is used for both gathering and blend shapes, so parts[p] and instances[p]
    // describe the same renderer.
    std::vector<const SkinnedMeshRenderer*> parts;
    for (const Ref<SkinnedMeshRenderer>& r : renderers)
        if (r && r->sharedMesh) parts.push_back(r.get());

    std::vector<Ref<Transform>> bones;
    std::vector<Ref<engine::Material>> materials;
    std::vector<engine::BoneWeight> boneWeights;
    std::vector<Matrix4x4> bindposes;
    std::vector<engine::CombineInstance> instances;
    int boneOffset = 0;
    for (const SkinnedMeshRenderer* r : parts) {
        const Mesh& mesh = *r->sharedMesh;
        bones.insert(bones.end(), r->bones.begin(), r->bones.end());
        materials.insert(materials.end(), r->sharedMaterials().begin(), r->sharedMaterials().end());
        // Each weight is taken by value, so the source mesh keeps its own indices. The offset is
        // the number of bones already gathered: after a renderer with 3 bones, index 2 of the next
        // one becomes 5.
        for (engine::BoneWeight w : mesh.boneWeights()) {
            w.boneIndex0 += boneOffset;
            w.boneIndex1 += boneOffset;
            w.boneIndex2 += boneOffset;
            w.boneIndex3 += boneOffset;
            boneWeights.push_back(w);
        }
        const Matrix4x4 toLocal = r->transform().worldToLocalMatrix();
        // The vertices are moved into world space, so each bind pose first has to undo that move
        // before it applies the original mesh-to-bone matrix. Bind poses share their index with
        // the bone list, which requires each mesh to have as many bind poses as its renderer has
        // bones.
        for (const Matrix4x4& b : mesh.bindposes()) bindposes.push_back(b * toLocal);
        instances.push_back({r->sharedMesh, 0, r->transform().localToWorldMatrix()});
        boneOffset += static_cast<int>(r->bones.size());
    }

    Ref<SkinnedMeshRenderer> target = rootObj.getComponent<SkinnedMeshRenderer>();
    if (!target) target.reset(&rootObj.addComponent<SkinnedMeshRenderer>());

    for (engine::BoneWeight& w : boneWeights) {
        w.boneIndex0 = firstOccurrence(bones, w.boneIndex0);
        w.boneIndex1 = firstOccurrence(bones, w.boneIndex1);
        w.boneIndex2 = firstOccurrence(bones, w.boneIndex2);
        w.boneIndex3 = firstOccurrence(bones, w.boneIndex3);
    }
    // A repeated bone's entry is overwritten rather than removed, because removing it would shift
    // the later bind poses away from their bones.
    for (size_t i = 0; i < bindposes.size(); ++i) {
        const size_t first = static_cast<size_t>(firstOccurrence(bones, static_cast<int>(i)));
        if (first != i && first < bindposes.size()) bindposes[i] = bindposes[first];
    }

    const Ref<Mesh> combinedRef =
        QMMeshUtility::CombineMeshesManually(std::span<const engine::CombineInstance>(instances));
    Mesh& combined = *combinedRef;
    const int vertexCount = combined.vertexCount();
    // Weights and vertices are paired by index alone, so the combined mesh must hold exactly one
    // vertex per gathered weight. Vertices merged while combining, or a part without weights, make
    // the totals differ.
    if (boneWeights.size() != static_cast<size_t>(vertexCount)) {
        engine::Log::error(
            "Combining meshes failed! Malformed mesh detected.\nThe mesh is not clean, it has vertices that share the "
            "same positions.\nNumber of bone weights: " +
            std::to_string(boneWeights.size()) + ". Number of vertices: " + std::to_string(vertexCount) + ".");
        // The renderer has not been given this mesh yet, so it is released here and the renderer
        // keeps its former mesh, bones and materials.
        engine::AssetStore::release(combined);
        return false;
    }

    int vertexOffset = 0;
    std::vector<Vector3> dv, dn, dt;
    for (size_t p = 0; p < parts.size(); ++p) {
        const Mesh& mesh = *parts[p]->sharedMesh;
        const Matrix4x4& toWorld = instances[p].transform;
        for (int shape = 0; shape < mesh.blendShapeCount(); ++shape) {
            const std::string name = mesh.getBlendShapeName(shape);
            for (int frame = 0; frame < mesh.getBlendShapeFrameCount(shape); ++frame) {
                // Adding frame 0 makes the name known to the combined mesh, so this lookup ends
                // the loop at frame 1. For a name that an earlier part already added, it ends at
                // frame 0.
                if (combined.getBlendShapeIndex(name) >= 0) break;  // only the first frame of a name
                mesh.getBlendShapeFrameVertices(shape, frame, dv, dn, dt);
                std::array<std::vector<Vector3>, 3> placed;
                // A frame needs a delta for every combined vertex, so vertices of other parts get
                // zero and do not move with the shape. With parts of 100 and 50 vertices, the
                // second part's deltas land at 100 to 149.
                for (auto& list : placed) list.assign(static_cast<size_t>(vertexCount), Vector3::zero());
                const std::array<std::vector<Vector3>*, 3> sources = {&dv, &dn, &dt};
                for (size_t k = 0; k < 3; ++k) {
                    // Deltas are differences between positions, so they are transformed as
                    // vectors, without the matrix's translation.
                    moveDeltas(*sources[k], toWorld);
                    std::copy(sources[k]->begin(), sources[k]->end(), placed[k].begin() + vertexOffset);
                }
                combined.addBlendShapeFrame(name, mesh.getBlendShapeFrameWeight(shape, frame), placed[0], placed[1],
                                            placed[2]);
            }
        }
        // The offset advances for parts without blend shapes too, or the deltas of later parts
        // would land on the wrong vertices.
        vertexOffset += mesh.vertexCount();
    }

    combined.setBoneWeights(boneWeights);
    combined.setBindposes(bindposes);
    combined.recalculateBounds();
    combined.recalculateNormals();
    combined.recalculateTangents();

    target->sharedMesh = combinedRef;
    target->setSharedMaterials(materials);
    target->bones = bones;
    target->rootBone = GetMostUpperRootBone(renderers);
    return true;
}

std::vector<Transform*> QMSkinnedMeshUtility::GetBonesHierarchy(Transform& root) {
    std::vector<Transform*> bones{&root};
    // The list serves as its own queue and grows during the walk. Indexing keeps working when
    // push_back reallocates, where an iterator would not.
    for (size_t i = 0; i < bones.size(); ++i)
        for (Transform* child : bones[i]->children()) bones.push_back(child);
    return bones;
}

bool QMSkinnedMeshUtility::IsChildOf(const Transform& bone, const Transform& other) {
    // Starting at the parent means a bone is not its own ancestor, which lets GetMostUpperRootBone
    // test a bone against a list that contains it.
    for (const Transform* t = bone.parent(); t; t = t->parent())
        if (t == &other) return true;
    return false;
}

Ref<Transform> QMSkinnedMeshUtility::GetMostUpperRootBone(const std::vector<Ref<SkinnedMeshRenderer>>& renderers) {
    std::vector<Transform*> ordered;
    std::unordered_set<Transform*> seen;
    for (const Ref<SkinnedMeshRenderer>& r : renderers) {
        if (!r || !r->rootBone) continue;
        // Renderers often share a skeleton, so the set drops bones already met while the vector
        // keeps the order of discovery, which decides between several topmost bones.
        for (Transform* bone : GetBonesHierarchy(*r->rootBone))
            if (seen.insert(bone).second) ordered.push_back(bone);
    }
    // If the first renderer's root bone is a child of the second's, the child comes first in the
    // list but is passed over, and the search goes on to its parent. Each bone may be compared
    // with all the others, so the cost grows quickly with large skeletons.
    for (Transform* bone : ordered) {
        const bool hasAncestor =
            std::any_of(ordered.begin(), ordered.end(), [&](Transform* other) { return IsChildOf(*bone, *other); });
        if (!hasAncestor) return Ref<Transform>(bone);
    }
    // A list with at least one bone has a topmost one, so this is reached only when no bones were
    // gathered.
    return GetMostUpperRootBoneLegacy(renderers);
}

Ref<Transform> QMSkinnedMeshUtility::GetMostUpperRootBoneLegacy(
    const std::vector<Ref<SkinnedMeshRenderer>>& renderers) {
    Ref<Transform> best;
    int bestDepth = std::numeric_limits<int>::max();
    for (const Ref<SkinnedMeshRenderer>& r : renderers) {
        if (!r) continue;
        int depth = 0;
        // The count includes the bone itself: a bone without a parent has depth 1 and a missing
        // root bone has depth 0. The strict comparison below keeps the earlier renderer on ties.
        for (const Transform* t = r->rootBone.get(); t; t = t->parent()) ++depth;
        if (depth < bestDepth) {
            bestDepth = depth;
            best = r->rootBone;
        }
    }
    return best;
}

bool QMSkinnedMeshUtility::DoesBoneHaveWeights(const SkinnedMeshRenderer& smr, std::string_view boneName) {
    return DoesBoneHaveWeightsInternal(smr, boneName);
}

bool QMSkinnedMeshUtility::DoesBoneHaveWeightsInternal(const SkinnedMeshRenderer& smr, std::string_view boneName) {
    if (!smr.sharedMesh) return false;
    // An index outside the bone list or an empty bone entry counts as no match, so such weights
    // are passed over.
    const auto named = [&](int index) {
        if (index < 0 || static_cast<size_t>(index) >= smr.bones.size()) return false;
        const Ref<Transform>& bone = smr.bones[static_cast<size_t>(index)];
        return bone && bone->name() == boneName;
    };
    for (const engine::BoneWeight& w : smr.sharedMesh->boneWeights())
        if (named(w.boneIndex0) || named(w.boneIndex1) || named(w.boneIndex2) || named(w.boneIndex3)) return true;
    return false;
}

}  // namespace Quillmarsh::Shared::Utility
