#pragma once
// The particle effects sub-module ("Spawn Effects"): effect objects (particle systems or any template)
// at cuts and around explosions, from one shared pool per template, so characters share their
// effects. Spawned effects despawn themselves (when their particle system stops, or after a timer)
// and leave the list of active effects then; the rest are released when the character is reset,
// despawned or destroyed. The component reaches it directly for cut particles, for the list of live
// effects and to release them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "shared/tools/QMPool.h"
#include "dismemberment/BoneTag.h"
#include "dismemberment/submodules/SubModuleBase.h"

namespace Quillmarsh::Rendvane {

class SubModuleParticleEffects : public SubModuleBase {
    ENGINE_CLASS(SubModuleParticleEffects, SubModuleBase)
public:
    // One effect entry.
    struct ParticleWrapperClass {
        // ParticleSystem: the template is the object of `particle`, played as a particle system;
        // SceneObject: the template is `effect`.
        Enums::SpawnType spawnType = Enums::SpawnType::ParticleSystem;
        engine::Ref<engine::GameObject> effect;
        engine::Ref<engine::ParticleSystem> particle;
        bool autoDespawn = true;
        // Seconds, for SceneObject effects.
        float autoDespawnTimer = 5;
        Enums::ParticlePositionExpl positionExpl = Enums::ParticlePositionExpl::Center;
        // The most effects Parts spawns per explosion.
        int32_t maxPosition = 5;
        // With Parts, each effect follows its part.
        bool setParentExplosionParts = true;
        Enums::ParticleRotationExpl rotationExpl = Enums::ParticleRotationExpl::Method;
        Enums::ParticleRotationCut rotationCut = Enums::ParticleRotationCut::CutDirection;
        Enums::ParticleSetParent setParent = Enums::ParticleSetParent::Character;
        // For cut effects: All spawns at every cut, another tag only at cuts whose first part has it.
        BoneTag boneTag = BoneTag::All;
    };

    std::vector<ParticleWrapperClass> particleClasses;
    // The class of the module the sub-module was added under; an editor note.
    std::string addedType;
    // Every effect object spawned since the last release that has not left by itself, in spawn order.
    std::vector<engine::Ref<engine::GameObject>> activeSystems;
    ENGINE_FIELDS_OUT_OF_LINE()

    std::string ModuleName() const override;
    std::string ModuleInfo() const override;
    int32_t imageIndex() const override;
    bool CompatibleRagdoll() const override { return false; }
    // Notes the module's class and appends one entry with the defaults.
    void ModuleAdded(const engine::ClassInfo& type) override;
    // Pool on and playing: prepares and preloads the shared pool of every entry's template.
    void Initialize() override;
    void ExecuteModuleCut(SubModuleClass& subModuleClass) override;
    // Only while playing.
    void ExecuteModuleExplosion(SubModuleClass& subModuleClass) override;
    void ExecuteModuleRagdoll(std::vector<engine::Ref<RendBone>>&) override {}
    void Reset() override { ReleaseParticles(); }

    // Returns every listed effect to its pool (pool on and playing) or destroys it, from the last to
    // the first, and empties the list; nothing while the component's scene is being unloaded. An
    // effect that follows a part taken out of the scene is detached first, so it can go back.
    void ReleaseParticles();

    // The template of an entry: the particle system's object or the scene object.
    static engine::Ref<engine::GameObject> TemplateOf(const ParticleWrapperClass& entry);
    // The template's shared pool, made with the callbacks below when the registry has none (collection
    // check on, capacity 10, at most 10000), topped up to `preloadAmount` objects.
    static std::vector<engine::Ref<engine::GameObject>> InitializePool(engine::GameObject& templateObject,
                                                                       int32_t preloadAmount, bool limited);
    // Pool callbacks: instantiate; activate; detach, deactivate and keep across scene loads; destroy.
    static engine::Ref<engine::GameObject> CreateSetup(engine::GameObject& templateObject);
    static void GetSetup(engine::Ref<engine::GameObject>& obj);
    static void ReleaseSetup(engine::Ref<engine::GameObject>& obj);
    static void DestroySetup(engine::Ref<engine::GameObject>& obj);

private:
    bool Pooled() const;
    engine::Ref<engine::GameObject> GetSpawnObject(size_t index, engine::Vector3 position, engine::Quaternion rotation);
    void ProcessSpawnedObject(const engine::Ref<engine::GameObject>& obj, size_t particleClassesIndex);
    static engine::Quaternion GetRotationCut(const ParticleWrapperClass& particleClass,
                                             const SubModuleClass& subModuleClass);
    static engine::Quaternion GetRotationExplosion(const ParticleWrapperClass& particleClass,
                                                   const SubModuleObjectClass* subModuleObjectClass);
    // Spawns, parents (world pose kept) and processes one effect.
    void Spawn(size_t index, engine::Vector3 position, engine::Quaternion rotation, engine::Transform* parent);
};

ENGINE_RECORD_FIELDS(SubModuleParticleEffects::ParticleWrapperClass, spawnType, effect, particle, autoDespawn,
                     autoDespawnTimer, positionExpl, maxPosition, setParentExplosionParts, rotationExpl, rotationCut,
                     setParent, boneTag)

}  // namespace Quillmarsh::Rendvane
