/*
 * Removes what a cut or an explosion leaves behind, after a delay. The execute slots mark detached
 * children and schedule their deactivation. FinalizeExecution takes the two lists of created
 * objects, prepares the optional shrinking and moving, and schedules the removal. The work is done
 * in callbacks that fire later, so they hold references that can turn null during the wait.
 * Destroyable objects first give their pooled chunks back; poolable ones return through the
 * component or are destroyed.
 */
#include "dismemberment/submodules/SubModuleAutoDespawn.h"

#include "engine/runtime/runtime.h"
#include "dismemberment/DetachedChild.h"
#include "dismemberment/Pool.h"
#include "dismemberment/RendPoolable.h"
#include "dismemberment/RendModuleExplosion.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/submodules/MoveObject.h"
#include "dismemberment/submodules/ShrinkObject.h"
#include "dismemberment/submodules/detail/SubModuleHelpers.h"
#include "shared/tools/QMScheduler.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Ref;
using Shared::Tools::QMScheduler;

// isA also matches classes derived from the explosion module. FinalizeExecution goes by shrink and
// does not read allowShrink.
void SubModuleAutoDespawn::ModuleAdded(const engine::ClassInfo& type) {
    if (type.isA(RendModuleExplosion::staticClass())) allowShrink = false;
}

void SubModuleAutoDespawn::ExecuteModuleCut(SubModuleClass& subModuleClass) { ScheduleDetachedChildren(subModuleClass); }

void SubModuleAutoDespawn::ExecuteModuleExplosion(SubModuleClass& subModuleClass) {
    if (engine::Application::isPlaying()) ScheduleDetachedChildren(subModuleClass);
}

void SubModuleAutoDespawn::ScheduleDetachedChildren(SubModuleClass& subModuleClass) {
    for (const Ref<engine::Transform>& child : subModuleClass.children) {
        if (!child) continue;
        const Ref<DetachedChild> marker = child->gameObject().getComponent<DetachedChild>();
        if (!marker) continue;
        // Set before the wait starts, because SetInactive acts only if the flag is still true when
        // the wait ends.
        marker->detached = true;
        QMScheduler::ScheduleTime(*marker, despawnTimer, [marker] { SetInactive(marker); });
        if (_rendvane) _rendvane->AddDetachedChild(Ref<GameObject>(&child->gameObject()));
    }
}

void SubModuleAutoDespawn::SetInactive(const Ref<DetachedChild>& marker) {
    // A reset restored the child in between: it stays.
    if (marker && marker->detached) marker->gameObject().setActive(false);
}

void SubModuleAutoDespawn::FinalizeExecution(std::vector<Ref<GameObject>>& poolableObjects,
                                             std::vector<Ref<GameObject>>& destroyableObjects) {
    const float timer = despawnTimer;
    const std::vector<Ref<GameObject>>& targets = destroyableObjects.empty() ? poolableObjects : destroyableObjects;
    if (shrink && startShrinking < 1) {
        // The effect fills the rest of the wait and ends with the despawn: a timer of 5 and a
        // startShrinking of 0.75 give a delay of 3.75 and a duration of 1.25 seconds.
        const float delay = timer * startShrinking, duration = timer - delay;
        for (const Ref<GameObject>& target : targets) {
            if (!target) continue;
            // Added now but started later. If the component is destroyed during the wait, the
            // captured reference reads as null and the step does nothing.
            const Ref<ShrinkObject> shrinker(&target->addComponent<ShrinkObject>());
            QMScheduler::ScheduleTime(detail::ScheduleHost(*target), delay, [shrinker, duration] {
                if (shrinker) shrinker->StartShrinking(duration);
            });
        }
    }
    if (move && startMoving < 1) {
        const float delay = timer * startMoving, duration = timer - delay;
        const engine::Vector3 offset = moveVector;
        for (const Ref<GameObject>& target : targets) {
            if (!target) continue;
            const Ref<MoveObject> mover(&target->addComponent<MoveObject>());
            QMScheduler::ScheduleTime(detail::ScheduleHost(*target), delay, [mover, duration, offset] {
                if (mover) mover->StartMoving(duration, offset);
            });
        }
    }
    // The despawns read the component through a reference, so a component destroyed meanwhile is
    // seen as gone rather than used.
    const Ref<Rendvane> owner = _rendvane;
    for (const Ref<GameObject>& obj : destroyableObjects)
        if (obj)
            QMScheduler::ScheduleTime(detail::ScheduleHost(*obj), timer,
                                      [owner, obj] { DespawnDestroyableObject(owner, obj); });
    for (const Ref<GameObject>& obj : poolableObjects) {
        if (!obj) continue;
        // The owner is tested first because DespawnPoolableObject uses _rendvane without a check.
        // With the component gone, the object is destroyed instead.
        QMScheduler::ScheduleTime(detail::ScheduleHost(*obj), timer, [this, owner, obj] {
            if (owner) DespawnPoolableObject(obj);
            else engine::destroy(obj);
        });
    }
}

// A RendPoolable on obj itself is passed over, since obj is destroyed right after. Without an
// owner no chunk is released, and obj is destroyed with all that is below it.
void SubModuleAutoDespawn::DespawnDestroyableObject(const Ref<Rendvane>& owner, const Ref<GameObject>& obj) {
    if (!obj) return;
    // Part-pool chunks below the root go back to their pool first: destroyed with the root, the pool
    // would count them as handed out for ever.
    if (owner)
        for (const Ref<RendPoolable>& chunk : obj->getComponentsInChildren<RendPoolable>(true))
            if (chunk && &chunk->gameObject() != obj.get()) owner->ReleasePooledObject(Ref<GameObject>(&chunk->gameObject()));
    engine::destroy(obj);
}

// Needs a _rendvane that is not null. The pool setting is read when the timer ends, so switching
// the pool off during the wait gets the object destroyed.
void SubModuleAutoDespawn::DespawnPoolableObject(const Ref<GameObject>& obj) const {
    // Returned through the component, which also drops the part from its poolable set: a later reset
    // then does not hand the part to the pool a second time.
    if (_rendvane->_globalSettings && _rendvane->_globalSettings->poolActive && engine::Application::isPlaying())
        _rendvane->ReleasePooledObject(obj);
    else
        engine::destroy(obj);
}

}  // namespace Quillmarsh::Rendvane
