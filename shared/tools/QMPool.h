#pragma once
// One engine object pool per template object, kept in a registry keyed by the template's instance
// id. Short-lived scene objects (dismembered parts, effects) are reused instead of being instantiated
// and destroyed. Entries are only ever added: a pool lives as long as the process, across runs and
// scene changes.
//
// A pool created by Get instantiates copies of its template (at the root of the active scene),
// activates an object it hands out, and detaches (keeping the world placement) and deactivates an
// object it takes back. A pool registered through Preload keeps its caller's callbacks and settings.
//
// Main thread only; the hooks and the pool callbacks run inside the calling operation.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object_pool.h"

namespace Quillmarsh::Shared::Tools {

class QMPool {
public:
    QMPool() = delete;

    using ObjectPool = engine::ObjectPool<engine::Ref<engine::GameObject>>;

    // A registry entry. Constructed only where a lookup found no entry for the template, inside the
    // registry itself, so the key is always new.
    struct PoolDescr {
        PoolDescr(const engine::GameObject& templateObject, std::shared_ptr<ObjectPool> pool);
        std::shared_ptr<ObjectPool> pool;
    };

    // An active object from the template's pool, created on first use (collection check on, capacity
    // 10, at most 10000 waiting objects). Every QMPoolable on the object and its active descendants
    // (one is added when there is none) is stamped with the template, marked as handed out and gets
    // OnPoolSpawn, the object's own first, then depth first. Objects destroyed while they waited
    // (for example with their scene) are skipped.
    static engine::Ref<engine::GameObject> Get(engine::GameObject& templateObject);

    // Returns the object to its pool: OnPoolUnSpawn on every QMPoolable of the object and its active
    // descendants, then the pool's return callback. An object that a hook destroyed is dropped by its
    // pool instead (no longer counted, never handed out again).
    // - A null or destroyed object, or one whose scene is not loaded: nothing happens.
    // - No QMPoolable at all: a warning, and the object is destroyed. Likewise when the first
    //   component's template has no pool (or none is set).
    // - An object that already waits in its pool (a component marked pooled, or an inactive object
    //   whose components are), an inactive object, or one its pool did not hand out: ignored with a
    //   warning, and no component is marked. The pool stays as it was.
    static void Release(const engine::Ref<engine::GameObject>& object);

    // Registers `pool` for the template when it has none (otherwise the registered pool is used and
    // `pool` dropped), then tops the pool up to `loadAmount` objects in all (handed out plus waiting):
    // takes loadAmount - total objects from it (waiting ones first, so a pool that already holds
    // waiting objects ends up with fewer), stamps their QMPoolables with the template (adding one to
    // an object without), and returns them to the pool from the last to the first. No hooks run and
    // `pooled` is not touched. Returns the objects taken (empty when the pool already counts
    // loadAmount or more). `limited` is not read.
    static std::vector<engine::Ref<engine::GameObject>> Preload(engine::GameObject& templateObject,
                                                                std::shared_ptr<ObjectPool> pool, int32_t loadAmount,
                                                                bool limited);

    // The registered pool of the template, or null.
    static std::shared_ptr<ObjectPool> TryGetExistingPool(const engine::GameObject& templateObject);
    // Objects handed out / waiting; 0 when the template has no pool.
    static int32_t GetCountActive(const engine::GameObject& templateObject);
    static int32_t GetCountInactive(const engine::GameObject& templateObject);

private:
    static std::unordered_map<int32_t, PoolDescr>& poolDictionary();
    static PoolDescr* Find(int32_t instanceId);
    static PoolDescr& Register(const engine::GameObject& templateObject, std::shared_ptr<ObjectPool> pool);
    static std::shared_ptr<ObjectPool> CreatePool(engine::GameObject& templateObject);
};

}  // namespace Quillmarsh::Shared::Tools
