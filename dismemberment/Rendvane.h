#pragma once
// The dismemberment component of a character. It sits on the character's root object (its skinned
// renderer `smr` on a child object that carries no other script) and holds the configuration (settings
// assets, the precomputed cut data, modules and effect sub-modules, materials), all run-time state of
// the character's dismemberment, and the bookkeeping of every object its executions create.
//
// Set-up runs when the object wakes: it validates the configuration first, and a configuration it
// cannot use is logged and leaves the component inert (as does having neither preparation flag set).
// Only after a complete set-up do the entry points, the reset, the colour setters and the destruction
// do anything. The component does no cutting itself: each entry point checks its guards, hands the
// work to its module (rendModules) and raises the events: the code event first, then the inspector
// event, in the order each operation documents.
//
// Owner id: the component's own instance id, stamped on every part it takes from the shared part pool;
// it returns or destroys only parts carrying that id.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/mesh/mesh.h"
#include "engine/physics/physic_material.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/script_behaviour.h"
#include "dismemberment/BonesClass.h"
#include "dismemberment/BonesStorageClass.h"
#include "dismemberment/Enums.h"
#include "dismemberment/ExecutionCutClass.h"
#include "dismemberment/HierarchyDataClass.h"
#include "dismemberment/IRendObjectParent.h"
#include "dismemberment/MeshNativeDataClass.h"
#include "dismemberment/RendModuleBase.h"
#include "dismemberment/SO_ColorKeywords.h"
#include "dismemberment/SO_DefaultReferences.h"
#include "dismemberment/SO_GlobalSettings.h"
#include "dismemberment/SO_Storage.h"
#include "dismemberment/TransformSet.h"
#include "dismemberment/UsedBonesClass.h"
#include "dismemberment/submodules/SubModuleBase.h"
#include "shared/tools/QMEventClass.h"

namespace Quillmarsh::Rendvane {

class RendBone;

class Rendvane : public engine::ScriptBehaviour, public IRendObjectParent {
    ENGINE_CLASS(Rendvane, engine::ScriptBehaviour)
public:
    Rendvane();
    ~Rendvane() override;

    // ---- configuration (persisted) ----------------------------------------------------------------
    // Only the part template is read at run time.
    engine::Ref<SO_DefaultReferences> _defaultReferences;
    engine::Ref<SO_GlobalSettings> _globalSettings;
    engine::Ref<SO_ColorKeywords> _ColorKeywords;
    engine::Ref<SO_Storage> storage;
    // A kind of work (cut, explosion, ragdoll) exists only when its module is here.
    std::vector<std::unique_ptr<RendModuleBase>> rendModules;
    // Effect sub-modules, in execution order.
    std::vector<std::unique_ptr<SubModuleBase>> cutModules;
    std::vector<std::unique_ptr<SubModuleBase>> explosionModules;
    std::vector<std::unique_ptr<SubModuleBase>> ragdollModules;
    // Written into the cut and decal materials; zero red, green and blue leave them unchanged.
    engine::Color componentColor{0, 0, 0, 0};
    // The cut surfaces on the character; replaced by the component's own instance at set-up.
    engine::Ref<engine::Material> cutMaterial;
    // The cut material of created parts; takes cutMaterial when empty at wake-up.
    engine::Ref<engine::Material> cutMaterialStatic;
    bool cutMaterialAdded = false;
    // The decal layer; replaced by the component's own instance at set-up.
    engine::Ref<engine::Material> decalMaterial;
    bool decalMaterialAdded = false;
    engine::Ref<engine::PhysicMaterial> physicMaterial;
    // Destroy the detached non-bone children with the component.
    bool destroyChildren = true;
    Enums::Children childrenEnum = Enums::Children::Rendered;
    // Further skinned renderers (clothing) whose meshes follow cuts.
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> skinnedChildren;
    engine::Ref<engine::SkinnedMeshRenderer> smr;
    // The preparation flags; they never change at run time.
    bool meshCutInitialized = false;
    bool ragdollInitialized = false;
    bool colliderInitialized = false;
    // The centre bone and its record.
    engine::Ref<engine::Transform> center;
    BonesClass centerBonesClass;
    // Searched for the nearest bone by the position-only cuts.
    std::vector<engine::Ref<engine::Transform>> bones;
    // One record per selected bone, index-aligned with storage->bonesStorageClasses.
    std::vector<BonesClass> bonesClasses;
    // Handed to every created part.
    std::vector<std::string> rendTags;

    // ---- run time ---------------------------------------------------------------------------------
    // The rendBone of each record of bonesClasses, in order.
    std::vector<engine::Ref<RendBone>> rendBones;
    TransformSet smrBones;
    // The renderer's mesh at set-up: the uncut character.
    engine::Ref<engine::Mesh> originalMesh;
    // Scratch mesh the current pose is baked into.
    engine::Ref<engine::Mesh> bakedMesh;
    std::vector<engine::Ref<engine::Material>> originalMaterials;
    std::vector<engine::Ref<engine::Material>> instancedMaterials;
    std::vector<engine::Ref<engine::Material>> instancedMaterialsStatic;
    // One per entry of skinnedChildren.
    std::vector<engine::Ref<engine::Mesh>> skinnedChildrenBakedMeshes;
    // The non-bone children at the latest recording.
    std::vector<engine::Ref<engine::Transform>> nonBoneChildren;
    // Bone name to the index of its records in bonesClasses and storage->bonesStorageClasses.
    std::unordered_map<std::string, int32_t> bonesDict;
    MeshNativeDataClass meshNativeDataClass;
    // The remaining body's vertex selection.
    ExecutionCutClass centerExecutionCutClass;
    // The remaining body's mesh after a cut.
    engine::Ref<engine::Mesh> centerMesh;
    // The cuts applied to the remaining body, parallel to its selection's caps.
    std::vector<UsedBonesClass> usedBonesClasses;
    bool updateWhenOffscreenDefault = false;
    // A chunk mesh was optimised in place; the reset rebuilds the chunk meshes.
    bool meshOptimized = false;
    // Object name of each RendBone to the component.
    std::unordered_map<std::string, engine::Ref<RendBone>> rendBoneDict;
    bool exploded = false;
    bool ragdollActive = false;
    std::vector<int32_t> colorKeywordIDs;
    // Sets of scene objects in insertion order, each object at most once.
    // Created parts that may go back to the part pool.
    std::vector<engine::Ref<engine::GameObject>> poolableObjects;
    // Created objects that are always destroyed: part roots and ragdoll copies.
    std::vector<engine::Ref<engine::GameObject>> destroyableObjects;
    // Non-bone children detached by an execution.
    std::vector<engine::Ref<engine::GameObject>> detachedChildren;
    std::vector<HierarchyDataClass> hierarchyDataList;

    // Code events; each starts with one empty handler.
    engine::Event<> OnExecute;
    engine::Event<const std::string&> OnExecuteCut;  // the name of the bone cut
    engine::Event<> OnExecuteExplosion;
    engine::Event<> OnExecuteRagdoll;
    engine::Event<> OnCharacterReset;
    engine::Event<> OnDeath;
    engine::Event<> OnDestructionAction;

    // Inspector events, after the code events.
    Shared::Tools::QMInspector::QMEventClass onExecuteClass;
    Shared::Tools::QMInspector::QMEventClass onExecuteCutClass;
    Shared::Tools::QMInspector::QMEventClass onExecuteExplosionClass;
    Shared::Tools::QMInspector::QMEventClass onExecuteRagdollClass;
    Shared::Tools::QMInspector::QMEventClass onCharacterReset;
    Shared::Tools::QMInspector::QMEventClass onDeath;
    Shared::Tools::QMInspector::QMEventClass onDestruction;

    ENGINE_FIELDS(_defaultReferences, _globalSettings, _ColorKeywords, storage, rendModules, cutModules,
                  explosionModules, ragdollModules, componentColor, cutMaterial, cutMaterialStatic, cutMaterialAdded,
                  decalMaterial, decalMaterialAdded, physicMaterial, destroyChildren, childrenEnum, skinnedChildren, smr,
                  meshCutInitialized, ragdollInitialized, colliderInitialized, center, centerBonesClass, bones,
                  bonesClasses, rendTags, onExecuteClass, onExecuteCutClass, onExecuteExplosionClass,
                  onExecuteRagdollClass, onCharacterReset, onDeath, onDestruction)

    // ---- set-up and configuration -------------------------------------------------------------------
    // The set-up; runs at wake-up and may be called again: a repeated call keeps the first original
    // mesh and materials, reuses the buffers and meshes and does not grow the lists.
    void Initialize();
    // True once a set-up has completed.
    bool IsSetUp() const { return setupComplete_; }
    // Records the non-bone children below the renderer's root bone taken by childrenEnum.
    void RecordHierarchy();
    // Applies componentColor unless its red, green and blue are all zero.
    void SetComponentColor();
    // Writes `color` into every colour property of colorKeywordIDs on the cut and decal materials.
    void SetComponentColor(engine::Color color);

    // ---- materials, for the modules and sub-modules ----------------------------------------------
    // Appends cutMaterial to the renderer's materials once per life (its last slot draws the cap
    // sub-mesh of the remaining body).
    void AddCutMaterial();
    // Appends decalMaterial once per life; true only for the call that appended it.
    bool AddDecalMaterial();
    const std::vector<engine::Ref<engine::Material>>& GetInstancedMaterials() const { return instancedMaterials; }
    // The materials of created parts: while playing one array shared by every part of this character.
    std::vector<engine::Ref<engine::Material>> GetInstancedMaterialsStatic() const;

    // ---- bookkeeping of created objects ------------------------------------------------------------
    void AddDetachedObject(const engine::Ref<engine::GameObject>& obj);
    void AddDestroyableObject(const engine::Ref<engine::GameObject>& obj);
    void AddDetachedChild(const engine::Ref<engine::GameObject>& obj);
    // Removes a live object of poolableObjects from the set and returns it to the part pool (when it
    // carries this component's id); otherwise nothing.
    void ReleasePooledObject(const engine::Ref<engine::GameObject>& obj);

    // ---- lookups -----------------------------------------------------------------------------------
    // The records of a bone; both null for an unknown name. Valid while the bone lists are unchanged
    // (they do not change after set-up).
    struct BonesClassPair {
        BonesClass* bonesClass = nullptr;
        BonesStorageClass* bonesStorageClass = nullptr;
        explicit operator bool() const { return bonesClass != nullptr; }
    };
    BonesClassPair GetBonesClassPair(const std::string& boneName);
    // The first module or sub-module of type T (exact or derived) in its list, active or not; null
    // when there is none.
    template <class T> T* GetRendModule() const { return FirstOf<T>(rendModules); }
    template <class T> T* GetSubModuleCut() const { return FirstOf<T>(cutModules); }
    template <class T> T* GetSubModuleExplosion() const { return FirstOf<T>(explosionModules); }
    template <class T> T* GetSubModuleRagdoll() const { return FirstOf<T>(ragdollModules); }

    // ---- cuts (guards: mesh cutting prepared, not exploded, a cut module) -------------------------
    // The position-only forms cut the entry of `bones` nearest to the position.
    void ExecuteCut(engine::Vector3 position);
    void ExecuteCut(engine::Vector3 position, engine::Vector3 force);
    void ExecuteCut(engine::Vector3 position, engine::Ref<engine::GameObject>& detachedObject);
    void ExecuteCut(engine::Vector3 position, engine::Vector3 force, engine::Ref<engine::GameObject>& detachedObject);
    void ExecuteCut(const std::string& boneName, engine::Vector3 position) override;
    void ExecuteCut(const std::string& boneName, engine::Vector3 position, engine::Vector3 force) override;
    void ExecuteCut(const std::string& boneName, engine::Vector3 position,
                    engine::Ref<engine::GameObject>& detachedObject) override;
    // The cut; raises OnExecuteCut(name), OnExecute, onExecuteClass, onExecuteCutClass, and then the
    // death events when the cut bone's RendBone has onDeath. `detachedObject` receives the cut-off part.
    void ExecuteCut(const std::string& boneName, engine::Vector3 position, engine::Vector3 force,
                    engine::Ref<engine::GameObject>& detachedObject) override;
    // Cut particles without a cut: the first particle sub-module of cutModules, active or not, with a
    // record holding only this transform, the position and the direction. Needs mesh cutting prepared.
    void SpawnCutParticles(engine::Vector3 position, engine::Vector3 direction) override;

    // ---- explosions (guards: mesh cutting prepared, not exploded, an explosion module) ------------
    void ExecuteExplosion() override;
    // From the centre of the renderer's shared mesh bounds, in world space.
    void ExecuteExplosion(float radialForce) override;
    // The explosion; sets exploded, raises OnExecuteExplosion, OnExecute, onExecuteClass,
    // onExecuteExplosionClass, then OnDeath, onDeath.
    void ExecuteExplosion(engine::Vector3 position, float force) override;
    // The forms returning the created parts; outside play mode they stop after the module's work.
    void ExecuteExplosion(std::vector<engine::Ref<engine::GameObject>>& explosionParts) override;
    void ExecuteExplosion(float radialForce, std::vector<engine::Ref<engine::GameObject>>& explosionParts) override;
    void ExecuteExplosion(engine::Vector3 position, float force,
                          std::vector<engine::Ref<engine::GameObject>>& explosionParts) override;

    // ---- the ragdoll (guards: ragdolls prepared, not exploded, not a ragdoll yet, a ragdoll module) --
    void ExecuteRagdoll();
    void ExecuteRagdoll(engine::Vector3 force);
    // Physics on for every bone; a non-zero force pushes the bone named `boneName` (the centre bone
    // when empty) once. Raises OnExecuteRagdoll, OnExecute, onExecuteClass, onExecuteRagdollClass.
    void ExecuteRagdoll(engine::Vector3 force, const std::string& boneName);
    // The ragdoll pushed on the bone, then its cut.
    void ExecuteRagdollCut(const std::string& boneName, engine::Vector3 position, engine::Vector3 force);

    // ---- effect sub-module switches (out-of-range indexes change nothing) ---------------------------
    void SetSubModuleCutActive(int32_t index, bool active);
    // Every cut sub-module of the class `subModuleType` or one derived from it.
    void SetSubModuleCutActive(const engine::ClassInfo& subModuleType, bool active);
    void SetSubModuleExplosionActive(int32_t index, bool active);
    void SetSubModuleExplosionActive(const engine::ClassInfo& subModuleType, bool active);
    void SetSubModuleRagdollActive(int32_t index, bool active);

    // ---- reset, despawn, clean-up -----------------------------------------------------------------
    // Makes the character whole again: original mesh and materials, every selection and flag, despawns
    // every created object, resets the modules, restores and re-records the hierarchy, and raises
    // OnCharacterReset, onCharacterReset.
    void ResetCharacter();
    void RestoreHierarchy();
    // While playing: the particles, then the created objects.
    void DespawnAllObjects();
    void DespawnParticles();
    // Returns this component's parts to the pool (pool on and playing) or destroys them, and destroys
    // the part roots; nothing while the component's scene is being unloaded.
    void DespawnDetachedObjects();
    // Destroys this component (not its object) at the end of the frame.
    void SceneCleanup();

    std::vector<engine::Ref<engine::GameObject>> GetCreatedObjects() const;
    std::vector<engine::Ref<engine::GameObject>> GetDetachedChildren() const;
    std::vector<engine::Ref<engine::GameObject>> GetActiveCutParticles() const;
    std::vector<engine::Ref<engine::GameObject>> GetActiveExplosionParticles() const;
    std::vector<engine::Ref<engine::GameObject>> GetActiveParticles() const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    template <class T, class List>
    static T* FirstOf(const List& list) {
        for (const auto& entry : list)
            if (auto* typed = dynamic_cast<T*>(entry.get())) return typed;
        return nullptr;
    }
    bool ValidateSetup() const;
    void MeshCutSetup();
    void BuildChunkMeshes();
    void RebuildChunkMeshes();
    void RagdollSetup();
    void Explode(engine::Vector3 position, float force, std::vector<engine::Ref<engine::GameObject>>& parts,
                 bool stopOutsidePlay);
    engine::Vector3 MeshBoundsCentre() const;
    void ReleaseOwnAssets();
    void RaiseDeathEvents();

    // A set-up ran through; nothing allocated half-way is ever used.
    bool setupComplete_ = false;
    // The original materials were taken; the material instances were made.
    bool materialsPrepared_ = false;
    bool materialsInstanced_ = false;
    bool ragdollPrepared_ = false;
};

}  // namespace Quillmarsh::Rendvane
