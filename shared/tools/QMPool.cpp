/*
 * Hands out and takes back reusable objects through a registry that maps a template's instance id
 * to its pool. Get finds or creates the pool, stamps the template on the object's components and
 * runs their spawn hooks. Release follows that stamp back to the same pool, so an object without
 * it cannot be returned. The pooled flag on each component and the pool's own record of handed-out
 * objects together guard against a double return.
 */
#include "shared/tools/QMPool.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/scene/instantiate.h"
#include "shared/tools/QMPoolable.h"

namespace Quillmarsh::Shared::Tools {

using engine::GameObject;
using engine::Ref;

QMPool::PoolDescr::PoolDescr(const GameObject& /*templateObject*/, std::shared_ptr<ObjectPool> pool_)
    : pool(std::move(pool_)) {}

std::unordered_map<int32_t, QMPool::PoolDescr>& QMPool::poolDictionary() {
    static std::unordered_map<int32_t, PoolDescr> dictionary;
    return dictionary;
}

// The returned pointer stays valid while other templates are added: an unordered_map does not move
// its elements when it grows, and entries are not erased.
QMPool::PoolDescr* QMPool::Find(int32_t instanceId) {
    auto& dictionary = poolDictionary();
    auto it = dictionary.find(instanceId);
    return it == dictionary.end() ? nullptr : &it->second;
}

// try_emplace keeps an entry that already exists, in which case the given pool is not registered.
QMPool::PoolDescr& QMPool::Register(const GameObject& templateObject, std::shared_ptr<ObjectPool> pool) {
    return poolDictionary().try_emplace(templateObject.instanceId(), templateObject, std::move(pool)).first->second;
}

std::shared_ptr<QMPool::ObjectPool> QMPool::CreatePool(GameObject& templateObject) {
    const Ref<GameObject> source(&templateObject);
    ObjectPool::Settings settings;
    settings.create = [source] { return engine::instantiate(source); };
    settings.onGet = [](Ref<GameObject>& o) {
        if (o) o->setActive(true);
    };
    settings.onRelease = [](Ref<GameObject>& o) {
        if (!o) return;
        // Detaching comes before deactivating, so a waiting object no longer hangs under a parent
        // that could be destroyed and take it along.
        o->transform().setParent(nullptr, true);
        o->setActive(false);
    };
    settings.onDestroy = [](Ref<GameObject>& o) { engine::destroy(o); };
    settings.collectionCheck = true;
    settings.defaultCapacity = 10;
    settings.maxSize = 10000;
    return std::make_shared<ObjectPool>(std::move(settings));
}

Ref<GameObject> QMPool::Get(GameObject& templateObject) {
    PoolDescr* descr = Find(templateObject.instanceId());
    if (!descr) descr = &Register(templateObject, CreatePool(templateObject));
    ObjectPool& pool = *descr->pool;

    // Read before get(), which changes the count. Zero means that no object was waiting and this
    // one is newly made, so its root is given a component if it lacks one.
    const int inactive = pool.countInactive();
    Ref<GameObject> object = pool.get();
    if (!object) return object;  // the template could not be instantiated (logged by the engine)
    if (inactive == 0 && !object->getComponent<QMPoolable>()) object->addComponent<QMPoolable>();

    std::vector<Ref<QMPoolable>> poolables = object->getComponentsInChildren<QMPoolable>();
    // Covers a reused object on which no active component was found, so at least one carries the
    // template for Release.
    if (poolables.empty()) poolables.emplace_back(&object->addComponent<QMPoolable>());
    for (Ref<QMPoolable>& p : poolables) {
        // A hook that ran earlier in this loop may have destroyed a later component, so each
        // reference is tested again.
        if (!p) continue;
        // Flag and template are written before the hook, so OnPoolSpawn already sees its component
        // as handed out.
        p->pooled = false;
        p->sourceTemplate.reset(&templateObject);
        p->OnPoolSpawn();
    }
    return object;
}

void QMPool::Release(const Ref<GameObject>& object) {
    if (!object) return;
    if (!object->scene().isLoaded()) return;

    const std::vector<Ref<QMPoolable>> poolables = object->getComponentsInChildren<QMPoolable>();
    if (poolables.empty()) {
        // Components on inactive objects are not collected. An object that carries one anyway was
        // deactivated while handed out, or is released again while it waits in its pool: leave it
        // where it is rather than destroy an object its pool still lists.
        const std::vector<Ref<QMPoolable>> all = object->getComponentsInChildren<QMPoolable>(true);
        if (!all.empty()) {
            if (all.front()->pooled)
                engine::Log::warning(object->name() + " is already in its pool and was not released again");
            else
                engine::Log::warning(object->name() + " is inactive and was not released to its pool");
            return;
        }
        engine::Log::warning(object->name() + " has no QM_Poolable component and will be destroyed!");
        engine::destroy(object);
        return;
    }

    // The first component alone decides which pool is used; the templates of the others are not
    // compared.
    const Ref<GameObject>& sourceTemplate = poolables.front()->sourceTemplate;
    PoolDescr* descr = sourceTemplate ? Find(sourceTemplate->instanceId()) : nullptr;
    if (!descr) {
        engine::Log::warning("No pool found for " + object->name());
        engine::destroy(object);
        return;
    }
    ObjectPool& pool = *descr->pool;

    // Check everything before marking anything, so that a refused release leaves no component marked.
    for (const Ref<QMPoolable>& p : poolables) {
        if (p->pooled) {
            engine::Log::warning(object->name() + " is already in its pool and was not released again");
            return;
        }
    }
    if (!pool.isHandedOut(object)) {
        engine::Log::warning(object->name() + " was not handed out by its pool and was not released");
        return;
    }

    for (const Ref<QMPoolable>& p : poolables) {
        if (!p) continue;
        // Marked before the hook runs, so a hook that calls Release on the same object is stopped
        // by the pooled check above instead of returning it twice.
        p->pooled = true;
        p->OnPoolUnSpawn();
    }
    // A hook may have destroyed the object (an unspawn event that destroys after it fires): the pool
    // forgets it rather than keep a dead object waiting.
    if (!object || object->isDestroyPending()) {
        pool.drop(object);
        return;
    }
    pool.release(object);
}

std::vector<Ref<GameObject>> QMPool::Preload(GameObject& templateObject, std::shared_ptr<ObjectPool> pool,
                                             int32_t loadAmount, bool /*limited*/) {
    PoolDescr* descr = Find(templateObject.instanceId());
    if (!descr) descr = &Register(templateObject, std::move(pool));
    ObjectPool& registered = *descr->pool;

    const int total = registered.countAll();
    // Also catches a zero or negative loadAmount, so the size computed below is always positive.
    // With 4 objects counted and a loadAmount of 10, 6 are taken.
    if (total >= loadAmount) return {};

    std::vector<Ref<GameObject>> objects(static_cast<size_t>(loadAmount - total));
    for (Ref<GameObject>& object : objects) {
        object = registered.get();
        if (!object) continue;
        if (!object->getComponent<QMPoolable>()) object->addComponent<QMPoolable>();
        for (const Ref<QMPoolable>& p : object->getComponentsInChildren<QMPoolable>()) p->sourceTemplate.reset(&templateObject);
    }
    // Objects go back only after all have been taken; returned one by one inside the loop above,
    // the same object could be taken again and no new ones made.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (*it) registered.release(*it);
    std::erase_if(objects, [](const Ref<GameObject>& o) { return !o; });  // creation failed (logged)
    return objects;
}

std::shared_ptr<QMPool::ObjectPool> QMPool::TryGetExistingPool(const GameObject& templateObject) {
    PoolDescr* descr = Find(templateObject.instanceId());
    return descr ? descr->pool : nullptr;
}

int32_t QMPool::GetCountActive(const GameObject& templateObject) {
    PoolDescr* descr = Find(templateObject.instanceId());
    return descr ? descr->pool->countActive() : 0;
}

// A template without a pool gives 0, the same as a pool with nothing waiting; TryGetExistingPool
// tells the two apart.
int32_t QMPool::GetCountInactive(const GameObject& templateObject) {
    PoolDescr* descr = Find(templateObject.instanceId());
    return descr ? descr->pool->countInactive() : 0;
}

}  // namespace Quillmarsh::Shared::Tools
