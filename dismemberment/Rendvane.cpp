/*
 * Runs the whole life of a character that can be cut, exploded or turned into a ragdoll.
 * Initialize checks the authored data, prepares meshes, materials and lookups, and sets
 * setupComplete_, which gates nearly every later operation. The cut, explosion and ragdoll
 * overloads funnel into one full version each, which lets a module do the work and then raises the
 * events. Created objects are collected in lists that despawning empties, and ResetCharacter uses
 * the originals kept at set-up to start a new life. onDestroy undoes it all and must despawn
 * before it clears setupComplete_.
 */
#include "dismemberment/Rendvane.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"
#include "dismemberment/BonesUtility.h"
#include "dismemberment/CutUtility.h"
#include "dismemberment/ExecutionClassesUtility.h"
#include "dismemberment/ExecutionCutExtensions.h"
#include "dismemberment/HierarchyDataUtility.h"
#include "dismemberment/Pool.h"
#include "dismemberment/RagdollUtility.h"
#include "dismemberment/RendBone.h"
#include "dismemberment/RendModuleCut.h"
#include "dismemberment/RendModuleExplosion.h"
#include "dismemberment/RendModuleRagdoll.h"
#include "dismemberment/RendPoolable.h"
#include "dismemberment/RendvaneAPI.h"
#include "dismemberment/submodules/SubModuleParticleEffects.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Ref;
using engine::Vector3;
using Objects = std::vector<Ref<GameObject>>;

namespace {

// Play mode decides between instanced and shared materials, and whether the pool, the ragdoll
// set-up and the API registration are used at all.
bool playing() { return engine::Application::isPlaying(); }

// The object sets compare identities, so two destroyed entries are never taken for one another.
bool containsObject(const Objects& set, const Ref<GameObject>& obj) {
    return std::any_of(set.begin(), set.end(), [&](const Ref<GameObject>& o) { return o.key() == obj.key(); });
}
// Null references and objects already in the set are ignored, so adding the same part twice still
// leads to one release.
void addObject(Objects& set, const Ref<GameObject>& obj) {
    if (obj && !containsObject(set, obj)) set.push_back(obj);
}

// Selects every index of the stored mesh snapshot, which is the state of a character that has lost
// nothing.
void addAllIndexes(ExecutionCutClass& selection, const SO_Storage& storage) {
    const auto& indexes = storage.meshDataClass.serializableMesh.indexes;
    selection.newIndexes.insert(indexes.begin(), indexes.end());
}

// A missing material stays an empty Ref, so lists built from this keep their length and slot
// order.
Ref<Material> instanceOf(const Ref<Material>& material) {
    return material ? Ref<Material>(&Material::createCopy(*material)) : Ref<Material>();
}

template <class List>
void setActiveAt(List& list, int32_t index, bool active) {
    // An index outside the list or an empty slot is ignored: with 3 sub-modules, -1 and 3 both
    // change nothing.
    if (index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)])
        list[static_cast<size_t>(index)]->moduleActive = active;
}
template <class List>
void setActiveOfType(List& list, const engine::ClassInfo& type, bool active) {
    // The test is isA, so a sub-module of a class derived from the given type is switched too, and
    // several entries may change in one call.
    for (auto& subModule : list)
        if (subModule && subModule->classInfo().isA(type)) subModule->moduleActive = active;
}
template <class List>
void activateAll(List& list) {
    for (auto& subModule : list)
        if (subModule) subModule->moduleActive = true;
}

// Returns a copy of the list, or an empty one when the character has no particle sub-module.
Objects particlesOf(const SubModuleParticleEffects* particles) { return particles ? particles->activeSystems : Objects{}; }

}  // namespace

// Each event starts with one empty handler. OnExecuteCut is handled apart from the loop because
// its handlers take the bone name.
Rendvane::Rendvane() {
    for (auto* event : {&OnExecute, &OnExecuteExplosion, &OnExecuteRagdoll, &OnCharacterReset, &OnDeath,
                        &OnDestructionAction})
        event->subscribe([] {});
    OnExecuteCut.subscribe([](const std::string&) {});
}

Rendvane::~Rendvane() = default;

// ---- set-up ----------------------------------------------------------------------------------------

void Rendvane::awake() {
    // Must come before Initialize: in play mode set-up replaces cutMaterial with an instance, and
    // cutMaterialStatic has to keep the assigned material.
    if (!cutMaterialStatic) cutMaterialStatic = cutMaterial;
    Initialize();
}

// Stops at the first problem, logs it and returns false. Later code relies on these checks and
// dereferences bones, storage and renderer without testing them again.
bool Rendvane::ValidateSetup() const {
    auto fail = [&](const std::string& why) {
        engine::Log::error("Rendvane on '" + gameObject().name() + "': " + why + "; the component stays inert");
        return false;
    };
    // Both kinds of name must be unique because they become the keys of bonesDict and
    // rendBoneDict, where emplace would silently keep the first of two equal names.
    std::unordered_set<std::string> boneNames, rendBoneNames;
    for (const BonesClass& record : bonesClasses) {
        if (!record.bone) return fail("a bone record has no bone");
        if (!boneNames.insert(record.bone->name()).second) return fail("bone name '" + record.bone->name() + "' appears twice");
        if (!record.rendBone) return fail("bone '" + record.bone->name() + "' has no RendBone");
        if (!rendBoneNames.insert(record.rendBone->name()).second)
            return fail("RendBone object name '" + record.rendBone->name() + "' appears twice");
    }
    if (meshCutInitialized && !storage) return fail("mesh cutting is prepared without cut data");
    // Cut data and bone records are matched by position, so bone 4 here must be bone 4 there. Size
    // is compared first, which keeps the loop below inside both lists.
    if (storage) {
        const auto& stored = storage->bonesStorageClasses;
        if (stored.size() != bonesClasses.size())
            return fail("the cut data holds " + std::to_string(stored.size()) + " bones, the component " +
                        std::to_string(bonesClasses.size()));
        for (size_t i = 0; i < stored.size(); ++i)
            if (stored[i].boneName != bonesClasses[i].bone->name())
                return fail("bone " + std::to_string(i) + " is '" + bonesClasses[i].bone->name() +
                            "' but the cut data names '" + stored[i].boneName + "'");
    }
    if (!smr) return fail("no skinned mesh renderer");
    // The snapshot's indexes only make sense for a mesh of the same layout. A renderer mesh with
    // 1200 vertices and 2 sub-meshes passes against a snapshot of 1200 and 2, but 1201 vertices or
    // 3 sub-meshes fail.
    if (meshCutInitialized) {
        const Mesh* mesh = smr->sharedMesh.get();
        const auto& snapshot = storage->meshDataClass.serializableMesh;
        if (!mesh) return fail("the renderer has no mesh");
        if (static_cast<size_t>(mesh->vertexCount()) != snapshot.vertices.size() ||
            mesh->subMeshCount() != snapshot.subMeshCount)
            return fail("the renderer's mesh has " + std::to_string(mesh->vertexCount()) + " vertices and " +
                        std::to_string(mesh->subMeshCount()) + " sub-meshes, the cut data " +
                        std::to_string(snapshot.vertices.size()) + " and " + std::to_string(snapshot.subMeshCount));
        // Needed in play mode only, where MeshCutSetup instances the materials and reads the
        // settings and the part template to fill the pool.
        if (playing()) {
            if (!cutMaterial || !decalMaterial) return fail("the cut and decal materials must be set");
            if (!_globalSettings || !_defaultReferences || !_defaultReferences->pooledMesh)
                return fail("the global settings and the part template must be set");
        }
    }
    return true;
}

void Rendvane::Initialize() {
    // A component prepared for neither cutting nor ragdolls is left alone without an error.
    if (!meshCutInitialized && !ragdollInitialized) return;
    // When the first set-up fails here, setupComplete_ stays false and the execute, reset and
    // despawn methods return at once.
    if (!ValidateSetup()) return;

    colorKeywordIDs = _ColorKeywords ? _ColorKeywords->ComponentColorKeywordIDs() : std::vector<int32_t>{};
    // Rebuilt in record order before the ragdoll set-up, which passes this list on.
    rendBones.clear();
    for (const BonesClass& record : bonesClasses) rendBones.push_back(record.rendBone);
    for (auto& module : rendModules)
        if (module) module->Initialize();
    if (meshCutInitialized) MeshCutSetup();
    if (ragdollInitialized && playing()) RagdollSetup();

    bonesDict.clear();
    // The value is the position in bonesClasses, which validation has shown to be the position in
    // the stored bones too.
    for (size_t i = 0; i < bonesClasses.size(); ++i) bonesDict.emplace(bonesClasses[i].bone->name(), static_cast<int32_t>(i));
    smrBones.clear();
    for (const auto& bone : smr->bones)
        if (bone) smrBones.insert(*bone);
    rendBoneDict.clear();
    for (const Ref<RendBone>& bone : rendBones) rendBoneDict.emplace(bone->name(), bone);
    // Set before the play-mode steps because RecordHierarchy and SetComponentColor both return
    // early without it; RecordHierarchy also needs the smrBones filled above.
    setupComplete_ = true;

    if (playing()) {
        RecordHierarchy();
        RendvaneAPI::AddRendvane(this);
        SetComponentColor();
    }
}

// Can run more than once: each asset is made or remembered only if it is still missing.
// ResetCharacter later puts originalMesh back on the renderer, so it has to be taken before a cut
// changes the mesh.
void Rendvane::MeshCutSetup() {
    if (!centerMesh) centerMesh = Mesh::create(gameObject().name() + " Center");
    if (!originalMesh) originalMesh = smr->sharedMesh;
    // Tops the list up to one baked mesh per skinned child: with 3 children and 1 mesh it adds 2.
    while (skinnedChildrenBakedMeshes.size() < skinnedChildren.size())
        skinnedChildrenBakedMeshes.emplace_back(&Mesh::create(gameObject().name() + " Skinned Child"));
    if (!bakedMesh) bakedMesh = Mesh::create(gameObject().name() + " Baked");
    storage->meshDataClass.InitializeRuntimeMeshData(*originalMesh);
    // Created once and kept until onDestroy disposes it; a repeated set-up must not build it over
    // live data.
    if (!meshNativeDataClass.IsCreated())
        meshNativeDataClass.InitializeRuntimeMeshData(storage->meshDataClass.serializableMesh);
    BuildChunkMeshes();
    addAllIndexes(centerExecutionCutClass, *storage);
    for (auto* list : {&cutModules, &explosionModules})
        for (auto& subModule : *list)
            if (subModule) subModule->Initialize();

    // Outside play mode the shared materials are remembered as they are, with no copies made, and
    // the early return also skips the pool.
    if (!playing()) {
        if (!materialsPrepared_) originalMaterials = smr->sharedMaterials();
        materialsPrepared_ = true;
        return;
    }
    // The first play-mode set-up instances the materials; the originals are taken once, whichever mode.
    if (!materialsInstanced_) {
        cutMaterial = instanceOf(cutMaterial);
        decalMaterial = instanceOf(decalMaterial);
        // If an edit-mode set-up has already remembered the originals, those are kept.
        if (!materialsPrepared_) originalMaterials = smr->materials();
        instancedMaterials.clear();
        instancedMaterialsStatic.clear();
        for (const Ref<Material>& m : originalMaterials) instancedMaterials.push_back(instanceOf(m));
        for (const Ref<Material>& m : originalMaterials) instancedMaterialsStatic.push_back(instanceOf(m));
        // The static list ends with two separate copies of the cut material: 3 original materials
        // give 5 entries, with the copies at indexes 3 and 4.
        instancedMaterialsStatic.push_back(instanceOf(cutMaterialStatic));
        instancedMaterialsStatic.push_back(instanceOf(cutMaterialStatic));
        // materialsInstanced_ also tells ReleaseOwnAssets that cutMaterial and decalMaterial are
        // now copies this component has to destroy.
        materialsPrepared_ = materialsInstanced_ = true;
    }
    Pool::InitializePool(*_defaultReferences->pooledMesh, _globalSettings->cutPreload, false);
}

// Copies each stored chunk into a record of this component and builds a mesh for it, so the mesh
// can be changed or destroyed here without touching the snapshot in storage.
void Rendvane::BuildChunkMeshes() {
    for (size_t i = 0; i < bonesClasses.size(); ++i) {
        auto& chunks = bonesClasses[i].chunkClasses;
        if (!chunks.empty()) continue;  // built by an earlier set-up
        for (const ChunkClass& stored : storage->bonesStorageClasses[i].chunkClasses) {
            auto chunk = std::make_shared<ChunkClass>();
            chunk->boneName = stored.boneName;
            chunk->cutIndexClassIndex = stored.cutIndexClassIndex;
            chunk->keys = stored.keys;
            chunk->values = stored.values;
            chunk->indexClasses = stored.indexClasses;
            chunk->mesh = stored.serializableMesh.CreateMeshFromData();
            // Measured on the freshly built mesh, before anything is cut.
            chunk->boundsSize = chunk->mesh->bounds().size();
            chunks.push_back(std::move(chunk));
        }
    }
}

void Rendvane::RagdollSetup() {
    // Read only at the first ragdoll set-up and before ToggleRagdoll receives the renderer, so a
    // repeated set-up does not take a later value for the default.
    if (!ragdollPrepared_) updateWhenOffscreenDefault = smr->updateWhenOffscreen;
    ragdollPrepared_ = true;
    RagdollUtility::ToggleRagdoll(rendBones, false, smr.get(), updateWhenOffscreenDefault);
    for (auto& subModule : ragdollModules)
        if (subModule) subModule->Initialize();
}

// Runs at set-up and again at the end of each reset, so the record describes the character as the
// new life begins.
void Rendvane::RecordHierarchy() {
    if (!setupComplete_ || !smr) return;
    nonBoneChildren = BonesUtility::GetChildren(smrBones, smr->rootBone.get(), childrenEnum);
    HierarchyDataUtility::RecordHierarchy(hierarchyDataList, nonBoneChildren);
}

// Black stands for no colour chosen: (0, 0, 0) leaves the materials as they are whatever its
// alpha, while (0.1, 0, 0) is applied. The overload with an argument applies black as well.
void Rendvane::SetComponentColor() {
    if (componentColor.r != 0 || componentColor.g != 0 || componentColor.b != 0) SetComponentColor(componentColor);
}

void Rendvane::SetComponentColor(engine::Color color) {
    if (!setupComplete_) return;
    for (const int32_t id : colorKeywordIDs) {
        // Each material is asked for the property separately, since the two may use shaders with
        // different colour properties.
        if (cutMaterial && cutMaterial->hasProperty(id)) cutMaterial->setColor(id, color);
        if (decalMaterial && decalMaterial->hasProperty(id)) decalMaterial->setColor(id, color);
    }
}

// ---- materials -------------------------------------------------------------------------------------

void Rendvane::AddCutMaterial() {
    // The flag limits this to one extra slot per life until ResetCharacter clears it. With 3
    // materials on the renderer, the cut material lands at index 3.
    if (cutMaterialAdded || !smr) return;
    std::vector<Ref<Material>> materials = playing() ? smr->materials() : smr->sharedMaterials();
    materials.push_back(cutMaterial);
    if (playing()) smr->setMaterials(std::move(materials));
    else smr->setSharedMaterials(std::move(materials));
    cutMaterialAdded = true;
}

// Returns true only for the call that appended the material; repeated calls before a reset, or
// calls without a renderer, return false.
bool Rendvane::AddDecalMaterial() {
    if (decalMaterialAdded || !smr) return false;
    std::vector<Ref<Material>> materials = playing() ? smr->materials() : smr->sharedMaterials();
    materials.push_back(decalMaterial);
    smr->setMaterials(std::move(materials));
    decalMaterialAdded = true;
    return true;
}

std::vector<Ref<Material>> Rendvane::GetInstancedMaterialsStatic() const {
    // In play mode these are the copies made at set-up; otherwise the list is put together from
    // the renderer's shared materials on each call.
    if (playing()) return instancedMaterialsStatic;
    std::vector<Ref<Material>> materials = smr ? smr->sharedMaterials() : std::vector<Ref<Material>>{};
    materials.push_back(cutMaterialStatic);
    return materials;
}

// ---- bookkeeping -----------------------------------------------------------------------------------

void Rendvane::AddDetachedObject(const Ref<GameObject>& obj) { addObject(poolableObjects, obj); }
void Rendvane::AddDestroyableObject(const Ref<GameObject>& obj) { addObject(destroyableObjects, obj); }
void Rendvane::AddDetachedChild(const Ref<GameObject>& obj) { addObject(detachedChildren, obj); }

// Gives one part back early. Objects not on this component's list are refused, so a second call
// for the same part does nothing.
void Rendvane::ReleasePooledObject(const Ref<GameObject>& obj) {
    if (!obj || !containsObject(poolableObjects, obj)) return;
    // Taken off the list before the release, so a later despawn does not hand the same part back
    // again.
    std::erase_if(poolableObjects, [&](const Ref<GameObject>& o) { return o.key() == obj.key(); });
    Pool::Release(obj, instanceId());
}

// An unknown name gives an empty pair, and the second pointer is null when there is no cut data.
// Both point into vectors, so they must not be kept across a change to those lists.
Rendvane::BonesClassPair Rendvane::GetBonesClassPair(const std::string& boneName) {
    const auto it = bonesDict.find(boneName);
    if (it == bonesDict.end()) return {};
    const auto i = static_cast<size_t>(it->second);
    BonesStorageClass* stored =
        storage && i < storage->bonesStorageClasses.size() ? &storage->bonesStorageClasses[i] : nullptr;
    return {&bonesClasses[i], stored};
}

// ---- cuts ------------------------------------------------------------------------------------------

void Rendvane::ExecuteCut(Vector3 position) {
    Ref<GameObject> detached;
    ExecuteCut(position, Vector3::zero(), detached);
}
void Rendvane::ExecuteCut(Vector3 position, Vector3 force) {
    Ref<GameObject> detached;
    ExecuteCut(position, force, detached);
}
void Rendvane::ExecuteCut(Vector3 position, Ref<GameObject>& detachedObject) {
    ExecuteCut(position, Vector3::zero(), detachedObject);
}
void Rendvane::ExecuteCut(Vector3 position, Vector3 force, Ref<GameObject>& detachedObject) {
    // Cleared before the early returns, so a null result tells the caller that nothing was
    // detached.
    detachedObject.reset();
    if (bones.empty()) return;
    // Turns a position into a bone name: the nearest transform wins, and its name goes to the
    // overload that does the cut. The empty check above guarantees there is an element to index.
    const Ref<engine::Transform>& nearest = bones[static_cast<size_t>(CutUtility::FindNearestTransformIndex(bones, position))];
    if (nearest) ExecuteCut(nearest->name(), position, force, detachedObject);
}
void Rendvane::ExecuteCut(const std::string& boneName, Vector3 position) {
    Ref<GameObject> detached;
    ExecuteCut(boneName, position, Vector3::zero(), detached);
}
void Rendvane::ExecuteCut(const std::string& boneName, Vector3 position, Vector3 force) {
    Ref<GameObject> detached;
    ExecuteCut(boneName, position, force, detached);
}
void Rendvane::ExecuteCut(const std::string& boneName, Vector3 position, Ref<GameObject>& detachedObject) {
    ExecuteCut(boneName, position, Vector3::zero(), detachedObject);
}

// Every other cut overload ends here. The module does the cutting, and the events follow only if
// it reports a bone.
void Rendvane::ExecuteCut(const std::string& boneName, Vector3 position, Vector3 force,
                          Ref<GameObject>& detachedObject) {
    detachedObject.reset();
    // After an explosion no further cut is accepted until ResetCharacter clears the flag.
    if (!setupComplete_ || !meshCutInitialized || exploded) return;
    RendModuleCut* module = GetRendModule<RendModuleCut>();
    if (!module) return;
    const std::string name = module->ExecuteCut(boneName, position, force, detachedObject);
    // An empty name means no cut took place, so there is nothing to finalize and no event is
    // raised.
    if (name.empty()) return;
    // Finalizing comes before the events, so listeners run after the module has finished its work.
    module->FinalizeExecution();
    OnExecuteCut(name);
    OnExecute();
    onExecuteClass.Invoke();
    onExecuteCutClass.Invoke();
    // Looks up the name the module returned, not the one requested. A bone marked onDeath raises
    // the death events after the cut events.
    const auto bone = rendBoneDict.find(name);
    if (bone != rendBoneDict.end() && bone->second && bone->second->onDeath) RaiseDeathEvents();
}

void Rendvane::SpawnCutParticles(Vector3 position, Vector3 direction) {
    if (!setupComplete_ || !meshCutInitialized) return;
    SubModuleParticleEffects* particles = GetSubModuleCut<SubModuleParticleEffects>();
    if (!particles) return;
    // The record is borrowed from a pool, filled for this one call and moved back below, so the
    // pointer must not be used after the release. No mesh is cut here, and an exploded character
    // can still spawn particles.
    std::unique_ptr<SubModuleClass> record = ExecutionClassesUtility::GetPoolSubModuleClass();
    record->centerBone.reset(&transform());
    record->cutPosition = position;
    record->cutDirection = direction;
    particles->ExecuteModuleCut(*record);
    ExecutionClassesUtility::ReleaseSubModuleClass(std::move(record));
}

// ---- explosions ------------------------------------------------------------------------------------

Vector3 Rendvane::MeshBoundsCentre() const {
    // Converts the bounds centre from the renderer's local space to world space: centre (0, 1, 0)
    // on an unrotated, unscaled renderer at (5, 0, 0) gives (5, 1, 0). Without a renderer or mesh
    // the result is zero.
    const Mesh* mesh = smr ? smr->sharedMesh.get() : nullptr;
    return mesh ? smr->transform().transformPoint(mesh->bounds().center) : Vector3::zero();
}

void Rendvane::ExecuteExplosion() {
    Objects parts;
    Explode(Vector3::zero(), 0, parts, false);
}
void Rendvane::ExecuteExplosion(float radialForce) {
    Objects parts;
    Explode(MeshBoundsCentre(), radialForce, parts, false);
}
void Rendvane::ExecuteExplosion(Vector3 position, float force) {
    Objects parts;
    Explode(position, force, parts, false);
}
// The overloads that return parts pass true, which makes Explode stop after producing them when
// not in play mode.
void Rendvane::ExecuteExplosion(Objects& explosionParts) { Explode(Vector3::zero(), 0, explosionParts, true); }
void Rendvane::ExecuteExplosion(float radialForce, Objects& explosionParts) {
    Explode(MeshBoundsCentre(), radialForce, explosionParts, true);
}
void Rendvane::ExecuteExplosion(Vector3 position, float force, Objects& explosionParts) {
    Explode(position, force, explosionParts, true);
}

// Shared by all explosion overloads. With stopOutsidePlay, an edit-mode call returns the parts but
// does not mark the character as exploded, finalize or raise events.
void Rendvane::Explode(Vector3 position, float force, Objects& parts, bool stopOutsidePlay) {
    parts.clear();
    if (!setupComplete_ || !meshCutInitialized || exploded) return;
    RendModuleExplosion* module = GetRendModule<RendModuleExplosion>();
    if (!module) return;
    parts = module->ExecuteExplosion(position, force);
    if (stopOutsidePlay && !playing()) return;
    // Set before finalizing and before the events, so a listener that asks for another cut or
    // explosion is turned away.
    exploded = true;
    module->FinalizeExecution();
    OnExecuteExplosion();
    OnExecute();
    onExecuteClass.Invoke();
    onExecuteExplosionClass.Invoke();
    RaiseDeathEvents();
}

// Handlers subscribed in code run first, then the onDeath event object.
void Rendvane::RaiseDeathEvents() {
    OnDeath();
    onDeath.Invoke();
}

// ---- the ragdoll -----------------------------------------------------------------------------------

void Rendvane::ExecuteRagdoll() { ExecuteRagdoll(Vector3::zero(), {}); }
void Rendvane::ExecuteRagdoll(Vector3 force) { ExecuteRagdoll(force, {}); }

void Rendvane::ExecuteRagdoll(Vector3 force, const std::string& boneName) {
    // A ragdoll starts once per life: ragdollActive blocks repeats until ResetCharacter, and an
    // exploded character cannot start one.
    if (!setupComplete_ || !ragdollInitialized || exploded || ragdollActive) return;
    RendModuleRagdoll* module = GetRendModule<RendModuleRagdoll>();
    if (!module) return;
    module->ExecuteRagdoll(rendBones);
    // With no name given, the push goes to the centre bone. If there is no centre either, the name
    // stays empty, no bone is found and the ragdoll starts without a push.
    const std::string pushed = boneName.empty() && center ? center->name() : boneName;
    if (!(force == Vector3::zero())) {
        const auto bone = rendBoneDict.find(pushed);
        if (bone != rendBoneDict.end() && bone->second && bone->second->_rigidbody)
            bone->second->_rigidbody->addForce(force, engine::ForceMode::Force);
    }
    // Set before the events, so a listener calling ExecuteRagdoll again returns at the first
    // check.
    ragdollActive = true;
    OnExecuteRagdoll();
    OnExecute();
    onExecuteClass.Invoke();
    onExecuteRagdollClass.Invoke();
}

void Rendvane::ExecuteRagdollCut(const std::string& boneName, Vector3 position, Vector3 force) {
    // Each half does its own checks. If the ragdoll is already active this call does nothing, push
    // included, and the cut still goes ahead.
    ExecuteRagdoll(force, boneName);
    ExecuteCut(boneName, position, force);
}

// ---- sub-module switches ---------------------------------------------------------------------------

void Rendvane::SetSubModuleCutActive(int32_t index, bool active) {
    // A switch set here lasts until ResetCharacter, which turns all sub-modules on again.
    if (meshCutInitialized) setActiveAt(cutModules, index, active);
}
void Rendvane::SetSubModuleCutActive(const engine::ClassInfo& subModuleType, bool active) {
    if (meshCutInitialized) setActiveOfType(cutModules, subModuleType, active);
}
void Rendvane::SetSubModuleExplosionActive(int32_t index, bool active) {
    if (meshCutInitialized) setActiveAt(explosionModules, index, active);
}
void Rendvane::SetSubModuleExplosionActive(const engine::ClassInfo& subModuleType, bool active) {
    if (meshCutInitialized) setActiveOfType(explosionModules, subModuleType, active);
}
void Rendvane::SetSubModuleRagdollActive(int32_t index, bool active) {
    if (ragdollInitialized) setActiveAt(ragdollModules, index, active);
}

// ---- reset -----------------------------------------------------------------------------------------

void Rendvane::ResetCharacter() {
    // Everything below relies on the renderer and storage that set-up validated.
    if (!setupComplete_) return;
    if (meshCutInitialized) {
        smr->sharedMesh = originalMesh;
        if (playing()) smr->setMaterials(originalMaterials);
        else smr->setSharedMaterials(originalMaterials);
        // The centre selection is emptied and then refilled with every index, so the next cut
        // starts from the whole body.
        ExecutionCutExtensions::ClearIndexes(centerExecutionCutClass);
        usedBonesClasses.clear();
        addAllIndexes(centerExecutionCutClass, *storage);
        smr->setEnabled(true);
        for (const auto& child : skinnedChildren)
            if (child) child->setEnabled(true);
        // Clearing these flags lets the extra materials be added and cuts and explosions run
        // again.
        cutMaterialAdded = decalMaterialAdded = exploded = false;
        activateAll(cutModules);
        activateAll(explosionModules);
        RebuildChunkMeshes();
    }
    if (playing() && ragdollInitialized) {
        ragdollActive = false;
        activateAll(ragdollModules);
    }
    DespawnAllObjects();
    // Wakes the GameObject of every bone the renderer uses, so parts of the skeleton switched off
    // during the last life come back.
    for (const auto& bone : smr->bones)
        if (bone) bone->gameObject().setActive(true);
    for (auto& module : rendModules)
        if (module) module->Reset(bonesClasses);
    // The old record is used to restore the children first, and only then is the list of detached
    // ones dropped and a new record taken.
    HierarchyDataUtility::RestoreHierarchy(hierarchyDataList);
    detachedChildren.clear();
    RecordHierarchy();
    // Raised last, so listeners such as RendPuppet, which shows its piece again here, find the
    // character already restored.
    OnCharacterReset();
    onCharacterReset.Invoke();
}

void Rendvane::RebuildChunkMeshes() {
    // A chunk mesh that became an object carries the caps of that life (more vertices and one more
    // sub-mesh than its snapshot); one the physics optimised is reordered. Either is rebuilt, and the
    // mesh it replaces destroyed: only this record held it once its part went back.
    const bool all = meshOptimized;
    // The flag was read into `all` just above; clearing it means the next reset rebuilds only
    // changed meshes unless it is set again.
    meshOptimized = false;
    for (size_t i = 0; i < bonesClasses.size(); ++i) {
        const auto& storedChunks = storage->bonesStorageClasses[i].chunkClasses;
        auto& chunks = bonesClasses[i].chunkClasses;
        for (size_t j = 0; j < chunks.size() && j < storedChunks.size(); ++j) {
            const auto& snapshot = storedChunks[j].serializableMesh;
            ChunkClass& chunk = *chunks[j];
            const Mesh* mesh = chunk.mesh.get();
            // Against a snapshot of 300 vertices and 2 sub-meshes, a mesh with 340 and 3 is
            // rebuilt, while one still at 300 and 2 is kept. A missing mesh counts as changed.
            const bool capped = !mesh || static_cast<size_t>(mesh->vertexCount()) != snapshot.vertices.size() ||
                                mesh->subMeshCount() != snapshot.subMeshCount;
            if (!all && !capped) continue;
            engine::destroy(chunk.mesh);
            // boundsSize needs no update, since the new mesh comes from the same snapshot it was
            // measured on.
            chunk.mesh = snapshot.CreateMeshFromData();
        }
    }
}

// Puts the recorded children back without the rest of a reset: meshes, flags and created parts
// stay as they are.
void Rendvane::RestoreHierarchy() {
    if (setupComplete_) HierarchyDataUtility::RestoreHierarchy(hierarchyDataList);
}

// ---- despawn ---------------------------------------------------------------------------------------

void Rendvane::DespawnAllObjects() {
    if (!setupComplete_ || !playing()) return;
    DespawnParticles();
    DespawnDetachedObjects();
}

void Rendvane::DespawnParticles() {
    if (!setupComplete_) return;
    if (auto* particles = GetSubModuleCut<SubModuleParticleEffects>()) particles->ReleaseParticles();
    if (auto* particles = GetSubModuleExplosion<SubModuleParticleEffects>()) particles->ReleaseParticles();
}

void Rendvane::DespawnDetachedObjects() {
    // While the scene is not loaded nothing is released or destroyed, and the lists are left
    // untouched.
    if (!setupComplete_ || !gameObject().scene().isLoaded()) return;
    const int32_t owner = instanceId();
    // With pooling on, parts go back to the pool together with this component's id, so the pool
    // knows who is returning them.
    if (_globalSettings && _globalSettings->poolActive && playing()) {
        for (const Ref<GameObject>& part : poolableObjects) Pool::Release(part, owner);
    } else {
        for (const Ref<GameObject>& part : poolableObjects) {
            if (!part) continue;
            const Ref<RendPoolable> stamp = part->getComponent<RendPoolable>();
            // A part is destroyed only if its stamp still names this component. If 40 made it and
            // 52 has taken it since, the stamp reads 52 and 40 leaves it alone.
            if (stamp && stamp->m_InstanceID == owner) engine::destroy(part);
        }
    }
    // These objects are not pooled, so they are destroyed in either case.
    for (const Ref<GameObject>& root : destroyableObjects) engine::destroy(root);
    // Emptied so that another despawn, for example the one in onDestroy after a reset, does not
    // handle the same objects twice.
    poolableObjects.clear();
    destroyableObjects.clear();
}

// Destroys the component, not its GameObject; the releasing itself is done in onDestroy.
void Rendvane::SceneCleanup() { engine::destroy(this); }

// ---- queries ---------------------------------------------------------------------------------------

Objects Rendvane::GetCreatedObjects() const {
    // Pooled parts come first, then the objects that are destroyed on despawn. The result is a
    // copy, so a later despawn does not shorten the caller's list.
    Objects out = poolableObjects;
    out.insert(out.end(), destroyableObjects.begin(), destroyableObjects.end());
    return out;
}

Objects Rendvane::GetDetachedChildren() const {
    Objects out = detachedChildren;
    out.insert(out.end(), destroyableObjects.begin(), destroyableObjects.end());
    return out;
}

Objects Rendvane::GetActiveCutParticles() const { return particlesOf(GetSubModuleCut<SubModuleParticleEffects>()); }

Objects Rendvane::GetActiveExplosionParticles() const {
    return particlesOf(GetSubModuleExplosion<SubModuleParticleEffects>());
}

Objects Rendvane::GetActiveParticles() const {
    // Cut particles come before explosion particles in the joined list.
    Objects out = GetActiveCutParticles();
    const Objects explosion = GetActiveExplosionParticles();
    out.insert(out.end(), explosion.begin(), explosion.end());
    return out;
}

// ---- destruction -----------------------------------------------------------------------------------

void Rendvane::onDestroy() {
    // A component that never finished set-up has registered nothing and raises no destruction
    // event.
    if (!setupComplete_) return;
    for (auto& module : rendModules)
        if (module) module->Destroyed();
    if (meshCutInitialized) {
        for (auto* list : {&cutModules, &explosionModules})
            for (auto& subModule : *list)
                if (subModule) subModule->Destroyed();
        meshNativeDataClass.DisposeRuntimeMeshData();
    }
    if (ragdollInitialized)
        for (auto& subModule : ragdollModules)
            if (subModule) subModule->Destroyed();
    // Has to run while setupComplete_ is still true, because despawning returns at once without
    // it.
    DespawnAllObjects();
    if (destroyChildren) {
        // Pool parts are the pool's: despawn returned this component's own, and others belong to
        // whoever took them since.
        for (const Ref<GameObject>& child : detachedChildren)
            if (child && !child->getComponent<RendPoolable>()) engine::destroy(child);
    }
    RendvaneAPI::RemoveRendvane(this);
    ReleaseOwnAssets();
    // Cleared before the last events, so a listener that calls back into cuts, explosions or reset
    // gets an immediate return.
    setupComplete_ = false;
    OnDestructionAction();
    onDestruction.Invoke();
}

void Rendvane::ReleaseOwnAssets() {
    // The asset store frees nothing by itself: the meshes and material instances this component made.
    engine::destroy(centerMesh);
    // originalMesh is not destroyed here, because it was taken from the renderer and not created
    // by this component.
    engine::destroy(bakedMesh);
    for (const auto& mesh : skinnedChildrenBakedMeshes) engine::destroy(mesh);
    for (BonesClass& record : bonesClasses) {
        for (const auto& chunk : record.chunkClasses)
            if (chunk) engine::destroy(chunk->mesh);
        for (const auto& mesh : record.indexesStorageClass.cutMeshes) engine::destroy(mesh);
    }
    // Until set-up has made the copies, cutMaterial and decalMaterial are still the assigned
    // assets and must not be destroyed.
    if (materialsInstanced_) {
        engine::destroy(cutMaterial);
        engine::destroy(decalMaterial);
        for (const auto& material : instancedMaterials) engine::destroy(material);
        for (const auto& material : instancedMaterialsStatic) engine::destroy(material);
    }
}

}  // namespace Quillmarsh::Rendvane
