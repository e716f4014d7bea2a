/*
 * Carries out a limb cut in three stages: plan, commit and build. The plan bakes the current pose,
 * picks the cut position, gathers the leaving chunks and works out the remaining body on copies,
 * building its mesh in a scratch mesh. The commit then moves those copies into the component and
 * marks the bones. The build makes the detached object, fills one pooled record and passes it to
 * the active cut sub-modules. The two object lists stay filled afterwards for FinalizeExecution,
 * so that has to run before the next cut clears them.
 */
#include "dismemberment/RendModuleCut.h"

#include <unordered_set>

#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "shared/utility/QMMeshUtility.h"
#include "dismemberment/BonesUtility.h"
#include "dismemberment/CutUtility.h"
#include "dismemberment/ExecutionClassesUtility.h"
#include "dismemberment/ExecutionCutExtensions.h"
#include "dismemberment/MeshCutJobs.h"
#include "dismemberment/RagdollUtility.h"
#include "dismemberment/RendBone.h"
#include "dismemberment/RendMultiCut.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/SkinnedChildren.h"
#include "dismemberment/submodules/SubModuleCutRagdoll.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

// Whether a mesh build of the selection goes through: every kept vertex exists and every cap triangle
// names a kept vertex (the selection or some cap's sew vertices).
bool selectionBuilds(const ExecutionCutClass& selection, size_t vertexCount) {
    // With 100 vertices, 0 to 99 pass, while -1 and 100 fail.
    auto inMesh = [&](int32_t k) { return k >= 0 && static_cast<size_t>(k) < vertexCount; };
    // Sew vertices of the caps are merged into one set, so a triangle of one cap may name a sew
    // vertex listed by another.
    std::unordered_set<int32_t> sew;
    for (const auto& list : selection.sewIndexes)
        for (const int32_t k : list) {
            if (!inMesh(k)) return false;
            sew.insert(k);
        }
    for (const int32_t k : selection.newIndexes)
        if (!inMesh(k)) return false;
    // A corner found neither in the selection nor among the sew vertices would point at a vertex
    // the built mesh doesn't have.
    for (const auto& triangles : selection.sewTriangles)
        for (const int32_t k : triangles)
            if (!selection.newIndexes.contains(k) && !sew.contains(k)) return false;
    return true;
}

}  // namespace

std::string RendModuleCut::ModuleName() const { return "Cut"; }

std::string RendModuleCut::ModuleInfo() const {
    return "Cut Module: Enables mesh cutting.\n\n"
           "The suggested way to execute is via the IRendObject interface attached to the bones, using "
           "IRendObject.ExecuteCut().";
}

int32_t RendModuleCut::imageIndex() const { return 1; }

void RendModuleCut::ClearSubmodules() {
    if (_rendvane) _rendvane->cutModules.clear();
}

std::string RendModuleCut::ExecuteCut(const std::string& requestedBone, Vector3 position, Vector3 force,
                                      Ref<GameObject>& detachedObject) {
    // Results are cleared before the first early return, so a call that cuts nothing can't hand
    // the previous cut's objects to FinalizeExecution.
    detachedObject.reset();
    currentPoolableObjects.clear();
    currentDestroyableObjects.clear();
    Rendvane* rendvane = _rendvane.get();
    if (!rendvane || !rendvane->smr || !rendvane->storage || !rendvane->originalMesh || !rendvane->bakedMesh) return {};
    Rendvane& rv = *rendvane;
    engine::SkinnedMeshRenderer& smr = *rv.smr;
    const Transform& smrTransform = smr.transform();

    std::string boneName = requestedBone;
    if (rv.center && boneName == rv.center->name()) {
        const auto& firstChildren = rv.centerBonesClass.firstChildren;
        // The list must hold something before the nearest index is used to read from it.
        if (firstChildren.empty()) return {};
        const Ref<Transform>& nearest =
            firstChildren[static_cast<size_t>(CutUtility::FindNearestTransformIndex(firstChildren, position))];
        if (!nearest) return {};
        boneName = nearest->name();
    }
    // Looked up after the redirect above, so a hit on the centre bone works with the chosen
    // child's classes from here on.
    const Rendvane::BonesClassPair pair = rv.GetBonesClassPair(boneName);
    if (!pair || !pair.bonesStorageClass || pair.bonesStorageClass->cutIndexClasses.empty() || !pair.bonesClass->bone)
        return {};
    BonesClass& bone = *pair.bonesClass;
    const BonesStorageClass& stored = *pair.bonesStorageClass;

    // The pose as the character stands.
    const Ref<engine::Mesh> shown = smr.sharedMesh;
    // After an earlier cut the renderer shows the reduced centerMesh, so the full mesh is put in
    // for the bake. The shown mesh goes back straight afterwards, because the cut may still be
    // turned down below.
    smr.sharedMesh = rv.originalMesh;
    smr.bakeMesh(*rv.bakedMesh);
    smr.sharedMesh = shown;
    const std::vector<Vector3> baked = Shared::Utility::QMMeshUtility::CreateVertexList(*rv.bakedMesh);

    // This cutIndex is a place in cutIndexClasses. The bone state, the log and the object name use
    // the cutIndex value stored in that entry, so the two shouldn't be swapped for one another.
    const int32_t cutIndex = CutUtility::GetCutIndex(smrTransform, stored, baked, position);
    const CutIndexClass& cut = stored.cutIndexClasses[static_cast<size_t>(cutIndex)];
    // The selection is borrowed from a pool; each return below this point has to give it back.
    std::unique_ptr<ExecutionCutClass> part = ExecutionClassesUtility::GetPoolExecutionCutClass();
    int32_t boneAmount = 1;
    const CutUtility::Chunks chunks = CutUtility::AddBoneHierarchy(rv, pair, *part, cutIndex, boneAmount);
    if (chunks.empty()) {
        ExecutionClassesUtility::ReleaseExecutionCutClass(std::move(part));
        return {};
    }

    // The remaining body after this cut, planned on copies of its selection and log.
    ExecutionCutClass body = rv.centerExecutionCutClass;
    std::vector<UsedBonesClass> usedBones = rv.usedBonesClasses;
    CutUtility::RemoveUsedChildren(usedBones, body, bone);
    // Done before AddExecutionIndexes runs on the body, so nothing that call adds for the cut can
    // be erased here.
    for (const int32_t k : cut.oppositeParentIndexes) body.newIndexes.erase(k);
    usedBones.push_back({bone.bone, cut.cutIndex});
    // Both sides receive the same cutIndexesParentSide, but each has its own sew vertices and
    // triangles: the ParentSide lists go to the limb and the ForParent lists to the body.
    ExecutionCutExtensions::AddExecutionIndexes(*part, cut.cutIndexesParentSide, cut.sewIndexesParentSide,
                                                cut.sewTrianglesParentSide);
    ExecutionCutExtensions::AddExecutionIndexes(body, cut.cutIndexesParentSide, cut.sewIndexesForParent,
                                                cut.sewTrianglesForParent);

    SubModuleCutRagdoll* ragdollModule = rv.GetSubModuleCut<SubModuleCutRagdoll>();
    // The minimum itself qualifies: with minimumBoneAmount 3, a limb counted at 3 bones becomes a
    // ragdoll, and one counted at 2 becomes static chunk objects.
    const bool ragdollForm = ragdollModule && boneAmount >= ragdollModule->minimumBoneAmount;
    const size_t vertexCount = rv.storage->meshDataClass.serializableMesh.vertices.size();
    // Made on first use, and again if the swap further down leaves this reference empty.
    if (!scratchMesh_) scratchMesh_ = engine::Mesh::create(rv.gameObject().name() + " Center");
    std::vector<Vector3> bodyCentres;
    // The conditions run left to right, so the mesh build is skipped when the ragdoll form lacks a
    // root bone or its selection doesn't hold together. The limb's selection isn't checked for the
    // static form, which works from the chunks instead.
    const bool valid = (!ragdollForm || (smr.rootBone && selectionBuilds(*part, vertexCount))) &&
                       MeshCutJobs::IndexesSnapshotCut(smrTransform, rv.storage->meshDataClass, rv.meshNativeDataClass,
                                                       *rv.originalMesh, body, *scratchMesh_, false, bodyCentres);
    if (!valid) {
        ExecutionClassesUtility::ReleaseExecutionCutClass(std::move(part));
        return {};
    }

    // Commit: the bones' cut state, the log, the selection and the mesh of the remaining body.
    bone.cutted = true;
    bone.cuttedIndex = cut.cutIndex;
    for (const Ref<Transform>& child : bone.boneChildrenSel) {
        if (!child) continue;
        if (const Rendvane::BonesClassPair below = rv.GetBonesClassPair(child->name())) {
            below.bonesClass->cutted = true;
            // The explosion leaves out chunks whose place is at or above cuttedIndex. A value of
            // -1 therefore rules out each chunk of a child bone, while 2 on the cut bone keeps its
            // chunks 0 and 1.
            below.bonesClass->cuttedIndex = -1;
        }
    }
    // A cut at 0 leaves the bone no chunk of its own, and only then is the parent told that a
    // first child is gone.
    if (cut.cutIndex == 0 && bone.parentExists && bone.firstParent)
        if (const Rendvane::BonesClassPair parent = rv.GetBonesClassPair(bone.firstParent->name()))
            parent.bonesClass->firstChildCutted = true;
    rv.AddCutMaterial();
    rv.centerExecutionCutClass = std::move(body);
    rv.usedBonesClasses = std::move(usedBones);
    // A swap instead of a copy: the component gets the new body, and its former mesh becomes the
    // scratch mesh for the next cut.
    std::swap(rv.centerMesh, scratchMesh_);

    // Collected and unparented, keeping their world pose, before the bone's direct children are
    // switched off at the end; objects still attached below those would go inactive with them.
    std::vector<Ref<Transform>> children = BonesUtility::GetChildren(rv.smrBones, bone.bone.get(), rv.childrenEnum);
    for (const Ref<Transform>& child : children)
        if (child) child->setParent(nullptr, true);
    std::unique_ptr<SubModuleClass> record = ExecutionClassesUtility::GetPoolSubModuleClass();
    record->children = children;
    for (const Ref<Transform>& copy : SkinnedChildren::CreateSkinnedChildrenForBone(rv, *bone.bone))
        record->children.push_back(copy);
    record->centerMesh = rv.centerMesh;
    record->force = force;
    record->cuttedIndex = bone.cuttedIndex;
    auto fail = [&] {
        ExecutionClassesUtility::ReleaseExecutionCutClass(std::move(part));
        ExecutionClassesUtility::ReleaseSubModuleClass(std::move(record));
        return std::string{};
    };

    RendMultiCut* root = nullptr;
    std::vector<MultiCutChildClass> table;
    if (ragdollForm) {
        if (!RagdollUtility::ExecuteRagdollCut(rv, *ragdollModule, bone, cut, *part, *record, baked, root) || !root)
            return fail();
        detachedObject.reset(&root->gameObject());
        for (const Ref<RendBone>& limbBone : root->gameObject().getComponentsInChildren<RendBone>()) {
            // From here on RendBone::Target() picks this root, so later hits on the copied bones
            // cut the detached part and no longer the character.
            limbBone->_rendMultiCut.reset(root);
            limbBone->multiCut = true;
        }
        // The ragdoll is one skinned object, so the table maps each chunk to that same object; the
        // reference stays empty if the record lists none.
        const Ref<GameObject> copy =
            record->subModuleObjectClasses.empty() ? Ref<GameObject>() : record->subModuleObjectClasses.front().obj;
        for (const auto& chunk : chunks) table.push_back({copy, chunk});
    } else {
        // For a character "Orc", bone "Arm" and stored index 2, the name is "Orc - Arm - 2".
        GameObject& object = GameObject::create(
            rv.gameObject().name() + " - " + bone.bone->name() + " - " + std::to_string(cut.cutIndex), rv.gameObject().scene());
        // The root sits at the bone but takes the renderer's rotation, not the bone's.
        object.transform().setPositionAndRotation(bone.bone->position(), smrTransform.rotation());
        detachedObject.reset(&object);
        RendMultiCut& rootComponent = object.addComponent<RendMultiCut>();
        rootComponent._rendvane.reset(&rv);
        rootComponent.bakedMesh = rv.bakedMesh;
        root = &rootComponent;
        const RendBone* rendBone = bone.rendBone.get();
        // The mass falls back to 1 when the bone has no RendBone or no body.
        const float mass = rendBone && rendBone->_rigidbody ? rendBone->_rigidbody->mass() : 1.0f;
        const BoneTag boneTag = rendBone ? rendBone->boneTag : BoneTag::All;
        const std::vector<Ref<engine::Material>> materials = rv.GetInstancedMaterialsStatic();
        for (const auto& chunk : chunks) {
            SubModuleObjectClass entry =
                CutUtility::CreateSubModuleObjectClass(rootComponent, *chunk, smrTransform, baked, boneTag);
            // A chunk without an object is left out of the pool list, the table and the record
            // alike. That keeps the table and the record in step, which the use of table.front()
            // with the record's first entry below relies on.
            if (!entry.obj) continue;
            currentPoolableObjects.push_back(entry.obj);
            entry.obj->transform().setParent(&object.transform(), true);
            if (const Ref<engine::Renderer> renderer = entry.obj->getComponent<engine::Renderer>())
                renderer->setSharedMaterials(materials);
            entry.mass = mass;
            // Reads entry.obj before the entry is moved into the record on the next line.
            table.push_back({entry.obj, chunk});
            record->subModuleObjectClasses.push_back(std::move(entry));
        }
        if (!record->subModuleObjectClasses.empty()) {
            const SubModuleObjectClass& first = record->subModuleObjectClasses.front();
            record->cutPosition = first.cutCenters.empty() ? Vector3::zero() : first.cutCenters.front();
            if (engine::Mesh* mesh = table.front().chunkClass->mesh.get()) {
                // The bounds are refreshed first because the cut direction is taken from their
                // centre.
                mesh->recalculateBounds();
                record->cutDirection =
                    CutUtility::GetCutDirection(first.obj->transform(), mesh->bounds().center, record->cutPosition);
            }
        }
    }

    currentDestroyableObjects.push_back(detachedObject);
    rv.AddDestroyableObject(detachedObject);
    record->parent = detachedObject;
    record->centerBone = bone.bone;
    root->bonesClass = &bone;
    root->CreateMultiCutChildClassDict(table);
    // Runs once the record has its parent, centre bone and chunk objects and the root knows its
    // chunks. The bone's children are still active at this point, and the renderer has not yet
    // been given the new body mesh.
    for (auto& subModule : rv.cutModules)
        if (subModule && subModule->moduleActive) subModule->ExecuteModuleCut(*record);
    for (const Ref<Transform>& child : bone.directBoneChildren)
        if (child) child->gameObject().setActive(false);
    smr.sharedMesh = rv.centerMesh;

    ExecutionClassesUtility::ReleaseExecutionCutClass(std::move(part));
    ExecutionClassesUtility::ReleaseSubModuleClass(std::move(record));
    // May differ from the requested name when the hit was on the centre bone.
    return bone.bone->name();
}

void RendModuleCut::FinalizeExecution() {
    if (!_rendvane) return;
    for (auto& subModule : _rendvane->cutModules) {
        if (!subModule || !subModule->moduleActive) continue;
        // Copied inside the loop, so a sub-module that changes its lists doesn't affect what the
        // next one receives.
        std::vector<Ref<GameObject>> poolable = currentPoolableObjects;
        std::vector<Ref<GameObject>> destroyable = currentDestroyableObjects;
        subModule->FinalizeExecution(poolable, destroyable);
    }
}

void RendModuleCut::Reset(std::vector<BonesClass>& bonesClasses) {
    Rendvane* rv = _rendvane.get();
    if (!rv || !rv->meshCutInitialized) return;
    // Bounded by both lists, so a passed list of another length is never read past its end.
    for (size_t i = 0; i < rv->bonesClasses.size() && i < bonesClasses.size(); ++i)
        ExecutionCutExtensions::ResetCutted(bonesClasses[i]);
    // Inactive sub-modules are reset too, unlike in FinalizeExecution, since one may have been
    // switched off after it ran.
    for (auto& subModule : rv->cutModules)
        if (subModule) subModule->Reset();
}

void RendModuleCut::Destroyed() {
    // Destroys the mesh currently held as scratch, which after a cut can be a former centerMesh;
    // the component's present centerMesh isn't touched here.
    engine::destroy(scratchMesh_);
    scratchMesh_.reset();
}

}  // namespace Quillmarsh::Rendvane
