#pragma once
// A poolable component that fires event lists (set in the scene editor) when the pool hands its object
// out and when it takes it back: every entry in order, or one picked at random by weight, each at
// once or after a delay of seconds and then frames; and optionally destroys its object afterwards.
// It also offers operations that return an object to its pool, at once or after a delay, for event
// lists and animation events to bind ("DespawnObject" with nothing, an object or a delay).
//
// Delayed entries and delayed returns run on routines of this component: they end unfired when the
// object is deactivated (as the pool does when it takes the object back) or destroyed. With
// destroyAfterExecute and several delayed entries, the first to fire destroys the object.

#include <cstdint>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/routine.h"
#include "shared/tools/QMPoolable.h"

namespace Quillmarsh::Shared::Tools {

class QMOnPoolable : public QMPoolable {
    ENGINE_CLASS(QMOnPoolable, QMPoolable)
public:
    enum class DelayEnum : int32_t { None = 0, Seconds = 1, Frames = 2 };

    // One entry of the spawn list. A delayed entry (Seconds or Frames alike) waits delaySeconds of
    // scaled time (0 still lasts until the next frame), then delayFrames frames, then fires.
    struct OnPoolSpawnClass {
        DelayEnum setDelay = DelayEnum::None;
        float delaySeconds = 0;
        int32_t delayFrames = 0;
        engine::EventList onPoolSpawn;
        friend void engineVisitRecord(OnPoolSpawnClass& r, engine::FieldVisitor& v);
    };
    // One entry of the unspawn list, as a spawn entry.
    struct OnPoolOnPoolUnSpawnClass {
        DelayEnum setDelay = DelayEnum::None;
        float delaySeconds = 0;
        int32_t delayFrames = 0;
        engine::EventList onPoolUnSpawn;
        friend void engineVisitRecord(OnPoolOnPoolUnSpawnClass& r, engine::FieldVisitor& v);
    };

    // Destroy this object once its entries have fired (by the last undelayed one, or the first
    // delayed one).
    bool destroyAfterExecute = false;
    // Fire one entry picked by weight instead of every entry.
    bool randomInvoke = false;
    // Weights of the random pick, index-aligned with the list fired (both lists use it); entries
    // beyond its length weigh 1.
    std::vector<float> eventInstancesWeights;
    std::vector<OnPoolSpawnClass> m_OnPoolSpawn;
    std::vector<OnPoolOnPoolUnSpawnClass> m_OnPoolUnSpawn;
    ENGINE_FIELDS_OUT_OF_LINE()

    std::vector<OnPoolSpawnClass>& onPoolSpawn() { return m_OnPoolSpawn; }
    void setOnPoolSpawn(std::vector<OnPoolSpawnClass> entries) { m_OnPoolSpawn = std::move(entries); }
    std::vector<OnPoolOnPoolUnSpawnClass>& onPoolUnSpawn() { return m_OnPoolUnSpawn; }
    void setOnPoolUnSpawn(std::vector<OnPoolOnPoolUnSpawnClass> entries) { m_OnPoolUnSpawn = std::move(entries); }

    // Returns this object, or `go`, to its pool (QMPool::Release): at once, or after `delay` seconds
    // of scaled time (unless this object is deactivated or destroyed meanwhile).
    void DespawnObject();
    void DespawnObject(const engine::Ref<engine::GameObject>& go);
    void DespawnObject(float delay);
    void DespawnObject(const engine::Ref<engine::GameObject>& go, float delay);
    ENGINE_METHOD_WITH_ARG(DespawnObject, DespawnObjectFromData)

protected:
    void OnPoolSpawn() override;
    void OnPoolUnSpawn() override;

private:
    // The data form of DespawnObject: nothing, an object, or a delay (a number).
    void DespawnObjectFromData(const engine::MethodArg& arg);
    template <class Entry>
    void Fire(std::vector<Entry>& list, engine::EventList Entry::*events);
    // The delayed routines of entry `index` of each list.
    engine::Routine _OnPoolSpawn(size_t index);
    engine::Routine _OnPoolUnSpawn(size_t index);
    template <class Entry>
    engine::Routine Delayed(std::vector<Entry>& list, engine::EventList Entry::*events, size_t index);
    void ReleaseObjectToPool(engine::Ref<engine::GameObject> go, float delay);
    engine::Routine _ReleaseObjectToPool(engine::Ref<engine::GameObject> go, float delay);
};

}  // namespace Quillmarsh::Shared::Tools

ENGINE_ENUM_NAMES(Quillmarsh::Shared::Tools::QMOnPoolable::DelayEnum, None, Seconds, Frames)
