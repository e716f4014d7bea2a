/*
 * Turns the pool's two hooks into event lists and offers ways to send an object back to its pool.
 * Both hooks go through one Fire template, which invokes undelayed entries within the call and
 * starts one routine per delayed entry. The routines run on this component and look at its list
 * again when they wake. The DespawnObject overloads end in QMPool::Release, directly or after a
 * wait.
 */
#include "shared/tools/QMOnPoolable.h"

#include <string>

#include "engine/core/log.h"
#include "shared/tools/QMPool.h"
#include "shared/utility/QMMathUtility.h"

namespace Quillmarsh::Shared::Tools {

using engine::GameObject;
using engine::Ref;

void engineVisitRecord(QMOnPoolable::OnPoolSpawnClass& r, engine::FieldVisitor& v) {
    v.field("setDelay", engine::typeOf<QMOnPoolable::DelayEnum>(), &r.setDelay);
    v.field("delaySeconds", engine::typeOf<float>(), &r.delaySeconds);
    v.field("delayFrames", engine::typeOf<int32_t>(), &r.delayFrames);
    v.field("onPoolSpawn", engine::typeOf<engine::EventList>(), &r.onPoolSpawn);
}

void engineVisitRecord(QMOnPoolable::OnPoolOnPoolUnSpawnClass& r, engine::FieldVisitor& v) {
    v.field("setDelay", engine::typeOf<QMOnPoolable::DelayEnum>(), &r.setDelay);
    v.field("delaySeconds", engine::typeOf<float>(), &r.delaySeconds);
    v.field("delayFrames", engine::typeOf<int32_t>(), &r.delayFrames);
    v.field("onPoolUnSpawn", engine::typeOf<engine::EventList>(), &r.onPoolUnSpawn);
}

ENGINE_DEFINE_FIELDS(QMOnPoolable, destroyAfterExecute, randomInvoke, eventInstancesWeights, m_OnPoolSpawn,
                     m_OnPoolUnSpawn)

void QMOnPoolable::OnPoolSpawn() { Fire(m_OnPoolSpawn, &OnPoolSpawnClass::onPoolSpawn); }
void QMOnPoolable::OnPoolUnSpawn() { Fire(m_OnPoolUnSpawn, &OnPoolOnPoolUnSpawnClass::onPoolUnSpawn); }

// The member pointer names the event list inside an entry, so both entry types share this code
// although their event fields have different names.
template <class Entry>
void QMOnPoolable::Fire(std::vector<Entry>& list, engine::EventList Entry::*events) {
    // An empty list ends here, before the random pick and before any destruction:
    // destroyAfterExecute does nothing for a hook without entries.
    if (list.empty()) return;
    const auto startDelayed = [&](size_t i) {
        if constexpr (std::is_same_v<Entry, OnPoolSpawnClass>)
            startRoutine(_OnPoolSpawn(i));
        else
            startRoutine(_OnPoolUnSpawn(i));
    };
    if (randomInvoke) {
        const auto picked = static_cast<size_t>(
            Utility::QMMathUtility::GetRandomArrayEntry(static_cast<int32_t>(list.size()), eventInstancesWeights));
        // A delayed pick leaves the destruction to its routine; destroying here would end the wait
        // before the entry fires.
        if (list[picked].setDelay != DelayEnum::None) {
            startDelayed(picked);
            return;
        }
        (list[picked].*events).invoke();
        if (destroyAfterExecute) engine::destroy(gameObject());
        return;
    }
    bool anyDelayed = false;
    // By index: a listener may change the list.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].setDelay == DelayEnum::None) {
            (list[i].*events).invoke();
        } else {
            anyDelayed = true;
            startDelayed(i);
        }
    }
    // With entries None, Seconds, None, the first and third fire in this loop and the second
    // starts a routine; anyDelayed is then true, so the object stays alive for that routine, which
    // destroys it.
    if (!anyDelayed && destroyAfterExecute) engine::destroy(gameObject());
}

engine::Routine QMOnPoolable::_OnPoolSpawn(size_t index) {
    return Delayed(m_OnPoolSpawn, &OnPoolSpawnClass::onPoolSpawn, index);
}
engine::Routine QMOnPoolable::_OnPoolUnSpawn(size_t index) {
    return Delayed(m_OnPoolUnSpawn, &OnPoolOnPoolUnSpawnClass::onPoolUnSpawn, index);
}

template <class Entry>
engine::Routine QMOnPoolable::Delayed(std::vector<Entry>& list, engine::EventList Entry::*events, size_t index) {
    // The list belongs to this component, which outlives its routines.
    const float seconds = list[index].delaySeconds;
    // Both delays are read before the first wait, so later edits to the entry do not change a wait
    // under way.
    const int32_t frames = list[index].delayFrames;
    co_await engine::Wait::seconds(seconds);
    for (int32_t f = 0; f < frames; ++f) co_await engine::Wait::frame();
    // The list may have shrunk during the wait, so the index is tested again. Whatever entry now
    // stands at that index fires, and the destruction below happens even when none does.
    if (index < list.size()) (list[index].*events).invoke();
    if (destroyAfterExecute) engine::destroy(gameObject());
}

void QMOnPoolable::DespawnObject() { ReleaseObjectToPool(Ref<GameObject>(&gameObject()), 0); }
void QMOnPoolable::DespawnObject(const Ref<GameObject>& go) { ReleaseObjectToPool(go, 0); }
void QMOnPoolable::DespawnObject(float delay) { ReleaseObjectToPool(Ref<GameObject>(&gameObject()), delay); }
void QMOnPoolable::DespawnObject(const Ref<GameObject>& go, float delay) { ReleaseObjectToPool(go, delay); }

// Picks the overload by the type held in the argument. A whole number is widened, so 3 becomes a
// delay of 3.0 seconds. A null object or one that is not a GameObject fails the cast and ends in
// the warning.
void QMOnPoolable::DespawnObjectFromData(const engine::MethodArg& arg) {
    if (std::holds_alternative<std::monostate>(arg))
        DespawnObject();
    else if (const float* delay = std::get_if<float>(&arg))
        DespawnObject(*delay);
    else if (const int* whole = std::get_if<int>(&arg))
        DespawnObject(static_cast<float>(*whole));
    else if (const auto* object = std::get_if<Ref<engine::Object>>(&arg);
             object && dynamic_cast<GameObject*>(object->get()))
        DespawnObject(Ref<GameObject>(dynamic_cast<GameObject*>(object->get())));
    else
        engine::Log::warning("QMOnPoolable on '" + name() + "': DespawnObject takes nothing, an object or a delay");
}

void QMOnPoolable::ReleaseObjectToPool(Ref<GameObject> go, float delay) {
    if (delay != 0)
        startRoutine(_ReleaseObjectToPool(std::move(go), delay));
    else
        QMPool::Release(go);
}

// Takes the reference by value, so the routine keeps its own across the wait. If the object is
// destroyed meanwhile, Release ignores it.
engine::Routine QMOnPoolable::_ReleaseObjectToPool(Ref<GameObject> go, float delay) {
    co_await engine::Wait::seconds(delay);
    QMPool::Release(go);
}

}  // namespace Quillmarsh::Shared::Tools
