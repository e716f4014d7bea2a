/*
 * Turns cuts and explosions into effect objects. ExecuteModuleCut and ExecuteModuleExplosion walk
 * particleClasses, work out position, rotation and parent, and hand the entry's index to Spawn.
 * Spawn gets an object from the template's pool or instantiates one, lists it in activeSystems
 * with a SpawnedEffect marker, parents it, then starts it and arranges its despawn.
 * ReleaseParticles later empties the same list. Pooled chooses between the shared pool and plain
 * instantiate and destroy, and Initialize has to run before the first spawn for its preload to
 * help.
 */
#include "dismemberment/submodules/SubModuleParticleEffects.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/submodules/SpawnedEffect.h"
#include "dismemberment/submodules/detail/SubModuleHelpers.h"
#include "shared/tools/QMPoolableParticles.h"
#include "shared/tools/QMScheduler.h"
#include "shared/utility/QMEmptyComponent.h"
#include "shared/utility/QMMathUtility.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using Shared::Tools::QMPool;

ENGINE_DEFINE_FIELDS(SubModuleParticleEffects, particleClasses, addedType)

std::string SubModuleParticleEffects::ModuleName() const { return "Spawn Effects"; }
std::string SubModuleParticleEffects::ModuleInfo() const { return "Particle spawner using an automated, shared pool."; }
int32_t SubModuleParticleEffects::imageIndex() const { return 7; }

void SubModuleParticleEffects::ModuleAdded(const engine::ClassInfo& type) {
    addedType = type.name;
    particleClasses.emplace_back();
}

// Without a component or global settings the answer is false, so callers may use
// _rendvane->_globalSettings unchecked once this returned true. Outside play mode effects are
// instantiated and destroyed directly, whatever the setting says.
bool SubModuleParticleEffects::Pooled() const {
    return _rendvane && _rendvane->_globalSettings && _rendvane->_globalSettings->poolActive &&
           engine::Application::isPlaying();
}

// An entry whose template is not assigned gives an empty reference; Initialize and GetSpawnObject
// both test for that and skip the entry.
Ref<GameObject> SubModuleParticleEffects::TemplateOf(const ParticleWrapperClass& entry) {
    if (entry.spawnType == Enums::SpawnType::SceneObject) return entry.effect;
    return entry.particle ? Ref<GameObject>(&entry.particle->gameObject()) : Ref<GameObject>();
}

// ---- pools -----------------------------------------------------------------------------------------

Ref<GameObject> SubModuleParticleEffects::CreateSetup(GameObject& templateObject) {
    return engine::instantiate(Ref<GameObject>(&templateObject));
}
void SubModuleParticleEffects::GetSetup(Ref<GameObject>& obj) {
    if (obj) obj->setActive(true);
}
// The detach comes first so that the idle object no longer hangs below a limb or bone and cannot
// be destroyed along with it. Keeping it across scene loads matters because the pool outlives the
// character that spawned the effect.
void SubModuleParticleEffects::ReleaseSetup(Ref<GameObject>& obj) {
    if (!obj) return;
    obj->transform().setParent(nullptr, true);
    obj->setActive(false);
    engine::SceneManager::dontDestroyOnLoad(*obj);
}
void SubModuleParticleEffects::DestroySetup(Ref<GameObject>& obj) { engine::destroy(obj); }

// An existing pool is looked up first, so a second character with the same template tops up that
// pool instead of replacing it and losing track of the objects it has handed out.
std::vector<Ref<GameObject>> SubModuleParticleEffects::InitializePool(GameObject& templateObject, int32_t preloadAmount,
                                                                      bool limited) {
    std::shared_ptr<QMPool::ObjectPool> pool = QMPool::TryGetExistingPool(templateObject);
    if (!pool) {
        // The callback holds a reference object, not the raw parameter, because the pool can call
        // it long after this method returned. If the template is gone by then, it yields an empty
        // reference instead of instantiating.
        const Ref<GameObject> templateRef(&templateObject);
        pool = std::make_shared<QMPool::ObjectPool>(QMPool::ObjectPool::Settings{
            .create = [templateRef] { return templateRef ? CreateSetup(*templateRef) : Ref<GameObject>(); },
            .onGet = &GetSetup,
            .onRelease = &ReleaseSetup,
            .onDestroy = &DestroySetup,
            .collectionCheck = true,
            .defaultCapacity = 10,
            .maxSize = 10000,
        });
    }
    return QMPool::Preload(templateObject, std::move(pool), preloadAmount, limited);
}

void SubModuleParticleEffects::Initialize() {
    if (!Pooled()) return;
    for (const ParticleWrapperClass& entry : particleClasses)
        if (const Ref<GameObject> templateObject = TemplateOf(entry))
            InitializePool(*templateObject, _rendvane->_globalSettings->particlePreload, false);
}

// ---- spawning --------------------------------------------------------------------------------------

Ref<GameObject> SubModuleParticleEffects::GetSpawnObject(size_t index, Vector3 position, Quaternion rotation) {
    const Ref<GameObject> templateObject = TemplateOf(particleClasses[index]);
    if (!templateObject) return {};
    Ref<GameObject> obj;
    if (Pooled()) {
        obj = QMPool::Get(*templateObject);
    } else {
        obj = engine::instantiate(templateObject);
        // Shown like a pooled effect (a template may wait inactive), with a host for the despawn.
        if (obj) {
            obj->setActive(true);
            obj->addComponent<Shared::Utility::QMEmptyComponent>();
        }
    }
    if (!obj) return {};
    // A pooled object still has the pose of its last use, so position and rotation are set on
    // every spawn, in world space and before Spawn attaches a parent.
    obj->transform().setPositionAndRotation(position, rotation);
    activeSystems.push_back(obj);
    // An object that comes back from the pool may still carry the marker of an earlier spawn. It
    // is reused and assigned anew, so that it points to the character and sub-module that own the
    // effect now, not to the previous ones.
    Ref<SpawnedEffect> marker = obj->getComponent<SpawnedEffect>();
    if (!marker) marker.reset(&obj->addComponent<SpawnedEffect>());
    if (_rendvane) marker->Assign(*_rendvane, *this);
    return obj;
}

// Starts the effect and settles how it ends. Particle systems end through the stop callback of
// QMPoolableParticles, scene objects through a timer. With autoDespawn off neither is set up, and
// the effect stays listed until ReleaseParticles.
void SubModuleParticleEffects::ProcessSpawnedObject(const Ref<GameObject>& obj, size_t particleClassesIndex) {
    if (!obj) return;
    const ParticleWrapperClass& entry = particleClasses[particleClassesIndex];
    if (entry.spawnType == Enums::SpawnType::ParticleSystem) {
        const Ref<engine::ParticleSystem> system = obj->getComponent<engine::ParticleSystem>();
        if (entry.autoDespawn) {
            // Reused objects can already have this component, with its particle system set. Only a
            // newly added one needs the system filled in.
            Ref<Shared::Tools::QMPoolableParticles> poolable = obj->getComponent<Shared::Tools::QMPoolableParticles>();
            if (!poolable) {
                poolable.reset(&obj->addComponent<Shared::Tools::QMPoolableParticles>());
                poolable->_particleSystem = system;
            }
            // Written on every spawn and not just when the component is added, since the global
            // setting may have changed since the object was last used.
            poolable->poolActive = _rendvane && _rendvane->_globalSettings && _rendvane->_globalSettings->poolActive;
            // Its stop must reach the scripts at once, not only from the component's first frame on.
            if (poolable->_particleSystem)
                poolable->_particleSystem->stopAction = engine::ParticleSystemStopAction::Callback;
            if (poolable->_particleSystem) poolable->_particleSystem->play();
        } else if (system) {
            system->play();
        }
        return;
    }
    if (!entry.autoDespawn) return;
    // Leaving the list is the marker's part; this step only sends the object back (or away).
    const bool pooled = Pooled();
    // The pooled flag is captured now, so the object ends the way it was obtained even if the pool
    // setting changes while the timer runs.
    Shared::Tools::QMScheduler::ScheduleTime(detail::ScheduleHost(*obj), entry.autoDespawnTimer, [obj, pooled] {
        if (pooled) QMPool::Release(obj);
        else engine::destroy(obj);
    });
}

// A zero direction or force has no heading to look along, so those cases fall back to identity, as
// does Default.
Quaternion SubModuleParticleEffects::GetRotationCut(const ParticleWrapperClass& particleClass,
                                                    const SubModuleClass& subModuleClass) {
    switch (particleClass.rotationCut) {
        case Enums::ParticleRotationCut::CutDirection:
            return detail::IsNonZero(subModuleClass.cutDirection) ? Quaternion::lookRotation(subModuleClass.cutDirection)
                                                                   : Quaternion::identity();
        case Enums::ParticleRotationCut::Method:
            return detail::IsNonZero(subModuleClass.force) ? Quaternion::lookRotation(subModuleClass.force)
                                                            : Quaternion::identity();
        case Enums::ParticleRotationCut::Random: return Shared::Utility::QMMathUtility::GetRandomRotation();
        case Enums::ParticleRotationCut::Default: break;
    }
    return Quaternion::identity();
}

// The part may be null, when the explosion has no parts. Method then gives identity, the same as
// for a part with zero force.
Quaternion SubModuleParticleEffects::GetRotationExplosion(const ParticleWrapperClass& particleClass,
                                                          const SubModuleObjectClass* part) {
    switch (particleClass.rotationExpl) {
        case Enums::ParticleRotationExpl::Method:
            return part && detail::IsNonZero(part->force) ? Quaternion::lookRotation(part->force)
                                                           : Quaternion::identity();
        case Enums::ParticleRotationExpl::Random: return Shared::Utility::QMMathUtility::GetRandomRotation();
        case Enums::ParticleRotationExpl::Default: break;
    }
    return Quaternion::identity();
}

// Parenting comes before ProcessSpawnedObject so that a particle system starts playing when it is
// already attached. A null parent leaves the effect where it was spawned.
void SubModuleParticleEffects::Spawn(size_t index, Vector3 position, Quaternion rotation, engine::Transform* parent) {
    const Ref<GameObject> obj = GetSpawnObject(index, position, rotation);
    if (!obj) return;
    if (parent) obj->transform().setParent(parent, true);
    ProcessSpawnedObject(obj, index);
}

void SubModuleParticleEffects::ExecuteModuleCut(SubModuleClass& subModuleClass) {
    const Vector3 position = subModuleClass.cutPosition;
    // A zero cut position counts as no position, and no entry spawns.
    if (!detail::IsNonZero(position)) return;
    const SubModuleObjectClass* firstPart =
        subModuleClass.subModuleObjectClasses.empty() ? nullptr : &subModuleClass.subModuleObjectClasses.front();
    // The detached part an effect follows: the limb's root bone for a ragdoll copy, else the part root.
    engine::Transform* detachedPart = nullptr;
    if (subModuleClass.subRagdoll) {
        // A first part whose renderer is not skinned leaves detachedPart null, and the entries
        // that follow the detached part then spawn nothing.
        if (firstPart)
            if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(firstPart->renderer.get()))
                detachedPart = skinned->rootBone.get();
    } else if (subModuleClass.parent) {
        detachedPart = &subModuleClass.parent->transform();
    }
    for (size_t i = 0; i < particleClasses.size(); ++i) {
        const ParticleWrapperClass& entry = particleClasses[i];
        // Cut particles without parts have no tag to compare: a filtered entry spawns nothing there.
        if (entry.boneTag != BoneTag::All && (!firstPart || entry.boneTag != firstPart->boneTag)) continue;
        const Quaternion rotation = GetRotationCut(entry, subModuleClass);
        // Only entries that face the cut direction can follow a parent. Entries with any other
        // rotation, or with None as parent, spawn once at the cut and stay free.
        if (entry.rotationCut != Enums::ParticleRotationCut::CutDirection ||
            entry.setParent == Enums::ParticleSetParent::None) {
            Spawn(i, position, rotation, nullptr);
            continue;
        }
        // Reached only by entries that follow something, so a multi-cut drops those while the free
        // effects above still appear.
        if (subModuleClass.multiCut) continue;
        // Both makes character and detached true together, so one entry spawns two separate
        // objects: one on the centre bone, one on the detached part. Each has its own place in
        // activeSystems and its own despawn.
        const bool character = entry.setParent == Enums::ParticleSetParent::Character ||
                               entry.setParent == Enums::ParticleSetParent::Both;
        const bool detached = entry.setParent == Enums::ParticleSetParent::DetachedPart ||
                              entry.setParent == Enums::ParticleSetParent::Both;
        if (character) Spawn(i, position, rotation, subModuleClass.centerBone.get());
        // Without a detached part (cut particles) there is nothing to follow and nothing spawns.
        if (detached && detachedPart) Spawn(i, position, Quaternion::inverse(rotation), detachedPart);
    }
}

void SubModuleParticleEffects::ExecuteModuleExplosion(SubModuleClass& subModuleClass) {
    if (!engine::Application::isPlaying()) return;
    auto& parts = subModuleClass.subModuleObjectClasses;
    // The first part's force stands for the whole explosion when an entry spawns at Center or
    // Method; with Parts, each effect uses the force of its own part.
    const SubModuleObjectClass* firstPart = parts.empty() ? nullptr : &parts.front();
    for (size_t i = 0; i < particleClasses.size(); ++i) {
        const ParticleWrapperClass& entry = particleClasses[i];
        switch (entry.positionExpl) {
            case Enums::ParticlePositionExpl::Center:
                Spawn(i, subModuleClass.centerPosition, GetRotationExplosion(entry, firstPart), nullptr);
                break;
            case Enums::ParticlePositionExpl::Method:
                Spawn(i, subModuleClass.position, GetRotationExplosion(entry, firstPart), nullptr);
                break;
            case Enums::ParticlePositionExpl::Parts: {
                // Besides meaning no effects, this keeps the division below from a zero divisor
                // and a negative limit from turning into a huge size_t.
                if (entry.maxPosition <= 0) break;
                const size_t n = parts.size();
                // Spreads the effects over the parts list. With 12 parts and a limit of 5 the step
                // is 12 / 5 = 2, giving parts 0, 2, 4, 6 and 8. With 3 parts the quotient is 0,
                // raised to 1 so that the index advances, and the loop ends after parts 0, 1 and
                // 2.
                const size_t step = std::max<size_t>(1, n / static_cast<size_t>(entry.maxPosition));
                size_t index = 0;
                for (int32_t spawned = 0; spawned < entry.maxPosition && index < n; ++spawned, index += step) {
                    SubModuleObjectClass& part = parts[index];
                    // A part without an object still gets its effect at the part's centre, only
                    // unparented.
                    engine::Transform* parent =
                        entry.setParentExplosionParts && part.obj ? &part.obj->transform() : nullptr;
                    Spawn(i, part.centerPosition, GetRotationExplosion(entry, &part), parent);
                }
                break;
            }
        }
    }
}

// ---- release ---------------------------------------------------------------------------------------

void SubModuleParticleEffects::ReleaseParticles() {
    if (!_rendvane || !_rendvane->gameObject().scene().isLoaded()) return;
    const bool pooled = Pooled();
    // Taken out first: the effects' markers unlist them while they go.
    std::vector<Ref<GameObject>> effects;
    effects.swap(activeSystems);
    for (auto it = effects.rbegin(); it != effects.rend(); ++it) {
        const Ref<GameObject>& effect = *it;
        // An entry can be empty if its object was destroyed by other means while it was listed,
        // for example together with the parent it followed.
        if (!effect) continue;
        if (const Ref<SpawnedEffect> marker = effect->getComponent<SpawnedEffect>()) marker->Clear();
        // Active by its own flag but not in the hierarchy means that some ancestor is inactive.
        // Detaching makes the effect active again before it is handed back.
        if (effect->activeSelf() && !effect->activeInHierarchy()) effect->transform().setParent(nullptr, true);
        if (pooled) QMPool::Release(effect);
        else engine::destroy(effect);
    }
}

}  // namespace Quillmarsh::Rendvane
