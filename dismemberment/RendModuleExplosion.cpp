/*
 * Blows a character apart into one object per chunk still attached to it. The current pose is
 * baked once from the full mesh, and the chunk meshes are built from those vertices and placed at
 * the renderer's transform. Each chunk adds an entry with its centre, push, mass and tag to one
 * pooled record, which goes to the active explosion sub-modules after the renderer is switched
 * off. The cut state left on the bones by the cut module decides which chunks still take part.
 */
#include "dismemberment/RendModuleExplosion.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "dismemberment/ExecutionClassesUtility.h"
#include "dismemberment/MeshCutJobs.h"
#include "dismemberment/ObjectCreationUtility.h"
#include "dismemberment/RendBone.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/SkinnedChildren.h"
#include "shared/utility/QMMeshUtility.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

std::string RendModuleExplosion::ModuleName() const { return "Explosion"; }

std::string RendModuleExplosion::ModuleInfo() const {
    return "Explosion Module: Enables mesh explosion.\n\nRendvane.ExecuteExplosion();";
}

int32_t RendModuleExplosion::imageIndex() const { return 3; }

void RendModuleExplosion::ClearSubmodules() {
    if (_rendvane) _rendvane->explosionModules.clear();
}

std::vector<Ref<GameObject>> RendModuleExplosion::ExecuteExplosion(Vector3 position, float force) {
    currentPoolableObjects.clear();
    if (!_rendvane || !_rendvane->smr) return {};
    Rendvane& rendvane = *_rendvane;
    engine::SkinnedMeshRenderer& smr = *rendvane.smr;
    const engine::Transform& smrTransform = smr.transform();
    const bool playing = engine::Application::isPlaying();

    ToggleCollider(rendvane.rendBones, false);
    rendvane.AddCutMaterial();
    // The full mesh is baked even after earlier cuts. It isn't put back as in a cut, because the
    // renderer is disabled further down.
    smr.sharedMesh = rendvane.originalMesh;
    smr.bakeMesh(*rendvane.bakedMesh);
    const std::vector<Vector3> baked = Shared::Utility::QMMeshUtility::CreateVertexList(*rendvane.bakedMesh);

    std::unique_ptr<SubModuleClass> record = ExecutionClassesUtility::GetPoolSubModuleClass();
    record->parent.reset(&rendvane.gameObject());
    record->children = rendvane.nonBoneChildren;
    record->centerMesh = rendvane.bakedMesh;
    // The baked bounds are in the renderer's local space, so the centre is turned into a world
    // position here.
    record->centerPosition = smrTransform.transformPoint(rendvane.bakedMesh->bounds().center);
    record->position = position;
    if (playing) {
        const auto copies = SkinnedChildren::CreateSkinnedChildren(rendvane);
        record->children.insert(record->children.end(), copies.begin(), copies.end());
    }

    const std::string characterName = rendvane.gameObject().name();
    for (BonesClass& bone : rendvane.bonesClasses) {
        const RendBone* rendBone = bone.rendBone.get();
        const float mass = rendBone && rendBone->_rigidbody ? rendBone->_rigidbody->mass() : 1.0f;
        const BoneTag boneTag = rendBone ? rendBone->boneTag : BoneTag::All;
        for (size_t k = 0; k < bone.chunkClasses.size(); ++k) {
            // Chunks from cuttedIndex upwards left with an earlier cut. With four chunks and
            // cuttedIndex 2, chunks 0 and 1 explode; with -1 none do.
            if (bone.cutted && static_cast<int32_t>(k) >= bone.cuttedIndex) break;
            ChunkClass& chunk = *bone.chunkClasses[k];
            SubModuleObjectClass& entry = record->subModuleObjectClasses.emplace_back();
            // Comes before the object is made, since CreateMeshObject is handed this chunk's mesh.
            MeshCutJobs::IndexesSnapshotExplosion(smrTransform, chunk, baked);
            const Ref<GameObject> obj = ObjectCreationUtility::CreateMeshObject(
                rendvane, chunk.mesh, characterName + " - " + chunk.boneName + " - " + std::to_string(chunk.cutIndexClassIndex),
                boneTag);
            if (!obj) {
                // Removes the entry added for this chunk, which is still the last one, so the
                // record holds no entry without an object.
                record->subModuleObjectClasses.pop_back();
                continue;
            }
            currentPoolableObjects.push_back(obj);
            if (Ref<engine::Renderer> renderer = obj->getComponent<engine::Renderer>()) {
                entry.renderer = renderer;
                renderer->setSharedMaterials(rendvane.GetInstancedMaterialsStatic());
            }
            // Must precede the centre computed below, which goes through this object's transform
            // to reach world space.
            obj->transform().setPositionAndRotation(smrTransform.position(), smrTransform.rotation());
            entry.obj = obj;
            entry.mesh = chunk.mesh;
            entry.cutCenters = chunk.cutCenters;
            entry.boneTag = boneTag;
            chunk.mesh->recalculateBounds();
            entry.centerPosition = obj->transform().transformPoint(chunk.mesh->bounds().center);
            // The distance sets only the direction, not the strength. With the centre at (3,0,0),
            // position (1,0,0) and force 10, the push is (10,0,0). A force of 0 leaves the entry's
            // own default.
            if (force != 0.0f) entry.force = (entry.centerPosition - position).normalized() * force;
            entry.mass = mass;
            entry.boundsSize = chunk.boundsSize;
        }
    }

    smr.setEnabled(false);
    for (auto& subModule : rendvane.explosionModules)
        if (subModule && subModule->moduleActive) subModule->ExecuteModuleExplosion(*record);
    if (playing) {
        // Unparented after the sub-modules have run, so they still find these children attached to
        // the character.
        for (const Ref<engine::Transform>& child : rendvane.nonBoneChildren)
            if (child) child->setParent(nullptr, true);
    }
    ExecutionClassesUtility::ReleaseSubModuleClass(std::move(record));
    // The caller gets a copy; the member list stays filled for FinalizeExecution.
    return currentPoolableObjects;
}

void RendModuleExplosion::ToggleCollider(const std::vector<Ref<RendBone>>& rendBones, bool active) {
    // Colliders are left alone until the component has prepared them.
    if (!_rendvane || !_rendvane->colliderInitialized) return;
    for (const Ref<RendBone>& bone : rendBones)
        if (bone && bone->_collider) bone->_collider->setEnabled(active);
}

void RendModuleExplosion::FinalizeExecution() {
    if (!_rendvane) return;
    for (auto& subModule : _rendvane->explosionModules) {
        if (!subModule || !subModule->moduleActive) continue;
        // Fresh copies per sub-module, so changes made by one don't carry over to the next.
        std::vector<Ref<GameObject>> poolable = currentPoolableObjects;
        std::vector<Ref<GameObject>> destroyable = currentDestroyableObjects;
        subModule->FinalizeExecution(poolable, destroyable);
    }
}

void RendModuleExplosion::Reset(std::vector<BonesClass>& /*bonesClasses*/) {
    if (!_rendvane || !_rendvane->meshCutInitialized) return;
    for (auto& subModule : _rendvane->explosionModules)
        if (subModule) subModule->Reset();
    // Turns the bone colliders that ExecuteExplosion switched off back on.
    ToggleCollider(_rendvane->rendBones, true);
}

}  // namespace Quillmarsh::Rendvane
