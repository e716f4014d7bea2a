/*
 * Plans a cut from precomputed data: a world position becomes a cut index, and that index becomes
 * the run-time chunks that leave the body plus the vertices and caps of the part cut off. The
 * functions keep no state of their own. Earlier cuts are read from the bones' cutted, cuttedIndex
 * and firstChildCutted fields and are not written here, so a bone marked as cut before planning
 * yields nothing for that same index. The planning paths all end in AddChunks, which walks one
 * bone's cuts up to a limit. Objects are built from the chunk records afterwards, one chunk at a
 * time.
 */
#include "dismemberment/CutUtility.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/math/vecmath.h"
#include "engine/render/renderer.h"
#include "dismemberment/ExecutionCutExtensions.h"
#include "dismemberment/MeshCutJobs.h"
#include "dismemberment/ObjectCreationUtility.h"
#include "dismemberment/RendMesh.h"
#include "dismemberment/RendMultiCut.h"
#include "dismemberment/Rendvane.h"

namespace Quillmarsh::Rendvane {

using engine::Vector3;

int32_t CutUtility::FindNearestTransformIndex(const std::vector<engine::Ref<engine::Transform>>& transforms,
                                              engine::Vector3 position) {
    // Stays 0 when every entry is null, so 0 alone does not prove a match; a caller has to check
    // the entry before using it.
    int32_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < transforms.size(); ++i) {
        if (!transforms[i]) continue;
        const float d = (transforms[i]->position() - position).sqrMagnitude();
        if (d < bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = d;
        }
    }
    return best;
}

int32_t CutUtility::GetCutIndex(const engine::Transform& smrTransform, const BonesStorageClass& bonesStorageClass,
                                const std::vector<Vector3>& vertices, Vector3 position) {
    const auto& cuts = bonesStorageClass.cutIndexClasses;
    // Answered before any vertex is read, so a bone with a single cut needs no posed vertices.
    if (cuts.size() == 1) return 0;
    int32_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t c = 0; c < cuts.size(); ++c) {
        Vector3 sum;
        int count = 0;
        for (const int32_t k : cuts[c].chunkAverageIndexes) {
            // Indexes outside the posed list are left out of both sum and count, so the mean stays
            // correct for the vertices that remain.
            if (k < 0 || static_cast<size_t>(k) >= vertices.size()) continue;
            sum += vertices[static_cast<size_t>(k)];
            ++count;
        }
        if (count == 0) continue;  // no centre: never the nearest
        // The mean is taken in renderer space and carried over once per cut, instead of
        // transforming each vertex. Vertices at x = 1 and x = 3 give a centre at x = 2, which is
        // then moved to world space.
        const Vector3 centre = smrTransform.transformPoint(sum / static_cast<float>(count));
        const float d = (centre - position).sqrMagnitude();
        if (d < bestDistance) {
            best = static_cast<int32_t>(c);
            bestDistance = d;
        }
    }
    return best;
}

CutUtility::Chunks CutUtility::AddBoneHierarchy(Rendvane& _rendvane, Rendvane::BonesClassPair bonesClassTuple,
                                                ExecutionCutClass& executionCutClass, int32_t cutIndex,
                                                int32_t& boneAmount) {
    Chunks result;
    // Set before the early returns, so the caller gets 1 even when the result is empty.
    boneAmount = 1;
    if (!bonesClassTuple || !bonesClassTuple.bonesStorageClass) return result;
    BonesClass& bone = *bonesClassTuple.bonesClass;
    const BonesStorageClass& stored = *bonesClassTuple.bonesStorageClass;
    if (cutIndex < 0 || static_cast<size_t>(cutIndex) >= stored.cutIndexClasses.size()) return result;
    const CutIndexClass& cut = stored.cutIndexClasses[static_cast<size_t>(cutIndex)];
    const int32_t c0 = cut.cutIndex;
    const auto cutCount = static_cast<int32_t>(stored.cutIndexClasses.size());

    // The bone itself was cut before, so only the stretch between the new cut and the old one can
    // leave. With cuttedIndex 3, a cut at 1 takes chunks 1 and 2, while a cut at 3 or beyond takes
    // nothing. A cuttedIndex of -1 on a cut bone means it went with a part cut off above. The
    // empty name list lets no child cap through.
    if (bone.cutted) {
        if (bone.cuttedIndex == -1 || c0 >= bone.cuttedIndex) return result;
        AddSameBoneHierarchy(executionCutClass, c0, stored, bone.cuttedIndex, bone.chunkClasses, result, true, {});
        return result;
    }

    std::vector<Rendvane::BonesClassPair> uncut, cut_;
    std::vector<Rendvane::BonesClassPair> below;
    for (const auto& child : bone.boneChildrenSel) {
        if (!child) continue;
        const Rendvane::BonesClassPair pair = _rendvane.GetBonesClassPair(child->name());
        if (!pair || !pair.bonesStorageClass) continue;
        below.push_back(pair);
        (pair.bonesClass->cutted ? cut_ : uncut).push_back(pair);
    }
    // Only uncut bones count: three bones below with one of them cut give 3, not 4.
    boneAmount += static_cast<int32_t>(uncut.size());
    auto cutCountOf = [](const Rendvane::BonesClassPair& p) {
        return static_cast<int32_t>(p.bonesStorageClass->cutIndexClasses.size());
    };

    // With nothing below cut before, the stored far side is exactly the part, so it is taken
    // whole. The calls that follow pass false for the union and only gather chunks; their vertices
    // are already in the selection.
    if (cut_.empty()) {
        executionCutClass.newIndexes.insert(cut.indexesCutSide.begin(), cut.indexesCutSide.end());
        AddSameBoneHierarchy(executionCutClass, c0, stored, -1, bone.chunkClasses, result, false, {});
        for (const auto& d : below)
            AddChildBoneHierarchy(executionCutClass, *d.bonesStorageClass,
                                  d.bonesClass->firstChildCutted ? cutCountOf(d) : -1, d.bonesClass->chunkClasses,
                                  result, false);
        return result;
    }

    // From here the selection is built chunk by chunk, because the stored far side would bring
    // back vertices that left with an earlier cut.
    for (const auto& d : uncut)
        AddChildBoneHierarchy(executionCutClass, *d.bonesStorageClass,
                              d.bonesClass->firstChildCutted ? cutCountOf(d) : d.bonesClass->cuttedIndex,
                              d.bonesClass->chunkClasses, result, true);
    std::vector<std::string> cuttedNames;
    for (const auto& d : cut_) {
        // The name is noted even when the child gives no chunks, since the joint toward it is open
        // and the parent's last chunk needs its cap there.
        cuttedNames.push_back(d.bonesClass->bone ? d.bonesClass->bone->name() : std::string{});
        // A child with -1 must be skipped: AddChunks reads -1 as no limit and would add all the
        // chunks of a bone that is already gone.
        if (d.bonesClass->cuttedIndex != -1)
            AddChildBoneHierarchy(executionCutClass, *d.bonesStorageClass, d.bonesClass->cuttedIndex,
                                  d.bonesClass->chunkClasses, result, true);
    }
    // Passing cutCount instead of -1 covers the same chunks but also reaches the caps of the last
    // one. With 4 cuts both run through chunk 3, yet only the limit 4 closes the joints of the
    // children in cuttedNames.
    AddSameBoneHierarchy(executionCutClass, c0, stored, bone.firstChildCutted ? cutCount : bone.cuttedIndex,
                         bone.chunkClasses, result, true, cuttedNames);
    return result;
}

void CutUtility::AddSameBoneHierarchy(ExecutionCutClass& executionCutClass, int32_t cutIndex,
                                      const BonesStorageClass& usedBonesStorageClass, int32_t usedCutIndex,
                                      const Chunks& chunkClasses, Chunks& chunkClassesNew, bool unionWithChunks,
                                      const std::vector<std::string>& cuttedChildrenNames) {
    AddChunks(executionCutClass, cutIndex, usedBonesStorageClass, usedCutIndex, chunkClasses, chunkClassesNew,
              unionWithChunks, &cuttedChildrenNames);
}

void CutUtility::AddChildBoneHierarchy(ExecutionCutClass& executionCutClass,
                                       const BonesStorageClass& usedBonesStorageClass, int32_t usedCutIndex,
                                       const Chunks& chunkClasses, Chunks& chunkClassesNew, bool unionWithChunks) {
    // The null list turns the name filter off, unlike an empty list, which would reject every
    // child cap.
    AddChunks(executionCutClass, 0, usedBonesStorageClass, usedCutIndex, chunkClasses, chunkClassesNew,
              unionWithChunks, nullptr);
}

void CutUtility::AddChunks(ExecutionCutClass& executionCutClass, int32_t cutIndex,
                           const BonesStorageClass& usedBonesStorageClass, int32_t usedCutIndex,
                           const Chunks& chunkClasses, Chunks& chunkClassesNew, bool unionWithChunks,
                           const std::vector<std::string>* cuttedChildrenNames) {
    const auto& cuts = usedBonesStorageClass.cutIndexClasses;
    const bool open = usedCutIndex == -1;
    const int32_t limit = open ? static_cast<int32_t>(cuts.size()) : usedCutIndex;
    // The second bound protects against a limit greater than the number of stored cuts; a start at
    // or past the limit adds nothing.
    for (int32_t c = std::max(cutIndex, 0); c < limit && static_cast<size_t>(c) < cuts.size(); ++c) {
        // A missing run-time chunk is left out of the result, but its stored vertices still join
        // the selection below.
        if (static_cast<size_t>(c) < chunkClasses.size() && chunkClasses[static_cast<size_t>(c)])
            chunkClassesNew.push_back(chunkClasses[static_cast<size_t>(c)]);
        if (!unionWithChunks) continue;
        const CutIndexClass& cut = cuts[static_cast<size_t>(c)];
        executionCutClass.newIndexes.insert(cut.chunkIndexes.begin(), cut.chunkIndexes.end());
        // Caps belong only to the chunk just before an explicit limit. From cut 1 with limit 3,
        // chunks 1 and 2 are added and only chunk 2 can add caps.
        if (open || c != limit - 1) continue;
        for (const CutIndexChildClass& child : cut.cutIndexChildClasses) {
            if (cuttedChildrenNames && std::find(cuttedChildrenNames->begin(), cuttedChildrenNames->end(),
                                                 child.childBoneName) == cuttedChildrenNames->end())
                continue;
            ExecutionCutExtensions::AddExecutionIndexes(executionCutClass, child.cutIndexes, child.sewIndexes,
                                                        child.sewTriangles);
        }
    }
}

void CutUtility::RemoveUsedChildren(std::vector<UsedBonesClass>& usedBonesClasses,
                                    ExecutionCutClass& centerExecutionCutClass, const BonesClass& bonesClass) {
    if (!bonesClass.bone) return;
    // The index i addresses both the log and the cap entries of the remaining body, so the two
    // must stay parallel and lose the same position together. Going backwards keeps the lower
    // indexes valid: if entries 1 and 3 match, 3 is removed first and 1 has not moved.
    for (size_t i = usedBonesClasses.size(); i-- > 0;) {
        const engine::Transform* used = usedBonesClasses[i].usedBone.get();
        if (!used || !used->isChildOf(*bonesClass.bone)) continue;
        ExecutionCutExtensions::RemoveIndexes(centerExecutionCutClass, static_cast<int32_t>(i));
        usedBonesClasses.erase(usedBonesClasses.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// The direction points away from the cut toward the bounds centre: a cut centre at (0, 1, 0) and a
// world bounds centre at (0, 3, 0) give (0, 1, 0).
Vector3 CutUtility::GetCutDirection(const engine::Transform& transform, Vector3 boundsCenter, Vector3 cutCenter) {
    const Vector3 d = transform.transformPoint(boundsCenter) - cutCenter;
    return engine::vm::normalizesafe(engine::vm::float3(d));
}

SubModuleObjectClass CutUtility::CreateSubModuleObjectClass(RendMultiCut& rendMultiCut, ChunkClass& chunkClass,
                                                            const engine::Transform& transform,
                                                            const std::vector<engine::Vector3>& bakedVertices,
                                                            BoneTag boneTag) {
    SubModuleObjectClass record;
    // Has to come first, because the mesh and cap centres read below are the ones it produces. It
    // also runs when no record can be filled, so the chunk is changed even if the returned record
    // has no object.
    MeshCutJobs::IndexesSnapshotExplosion(transform, chunkClass, bakedVertices);
    if (!rendMultiCut._rendvane) return record;
    const std::string name = rendMultiCut.gameObject().name() + " - " + chunkClass.boneName + " - " +
                             std::to_string(chunkClass.cutIndexClassIndex);
    const engine::Ref<engine::GameObject> obj =
        ObjectCreationUtility::CreateMeshObject(*rendMultiCut._rendvane, chunkClass.mesh, name, boneTag);
    if (!obj) return record;
    // The chunk's vertices are in the space of the skinned renderer, so the object needs the same
    // position and rotation for the piece to appear where the limb was.
    obj->transform().setPositionAndRotation(transform.position(), transform.rotation());
    record.obj = obj;
    record.mesh = chunkClass.mesh;
    record.renderer = obj->getComponent<engine::Renderer>();
    record.cutCenters = chunkClass.cutCenters;
    record.boneTag = boneTag;
    record.boundsSize = chunkClass.boundsSize;
    RendMesh& rendMesh = obj->addComponent<RendMesh>();
    rendMesh._rendMultiCut.reset(&rendMultiCut);
    rendMesh._boneName = chunkClass.boneName;
    return record;
}

}  // namespace Quillmarsh::Rendvane
