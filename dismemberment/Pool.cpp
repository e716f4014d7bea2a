/*
 * Lends out copies of a template object and strips them when they come back. Building a pool hands
 * its create, get, release and destroy steps to QMPool, which finds the pool again by its
 * template. The instance id written by Get decides whether the matching Release accepts the part,
 * so both calls need the same id.
 */
#include "dismemberment/Pool.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "dismemberment/RendPoolable.h"
#include "dismemberment/RendTags.h"
#include "shared/tools/QMPool.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Ref;
using Shared::Tools::QMPool;

namespace {

constexpr int kMaxWaitingParts = 10000;

// Compares the addresses of class records, so a type derived from an excluded one does not match.
bool excluded(const engine::Component& component) {
    const auto& types = Pool::excludedCompTypes();
    return std::find(types.begin(), types.end(), &component.classInfo()) != types.end();
}

void stripPart(Ref<GameObject>& part) {
    if (!part) return;
    for (const auto& component : part->components()) {
        if (component->isDestroyPending()) continue;
        if (&component->classInfo() == &engine::MeshFilter::staticClass()) {
            // The filter is matched by exact type, while the cast below also keeps types derived
            // from MeshRenderer.
            static_cast<engine::MeshFilter&>(*component).sharedMesh.reset();
        } else if (auto* renderer = dynamic_cast<engine::MeshRenderer*>(component.get())) {
            renderer->setSharedMaterials({});
        } else if (!excluded(*component)) {
            engine::destroy(component.get());
        }
    }
    part->transform().setParent(nullptr, true);
    engine::SceneManager::dontDestroyOnLoad(*part);
    // Detaching with the world pose kept can change the local scale, so scale one is set after it.
    part->transform().setLocalScale(engine::Vector3::one());
    part->setActive(false);
}

}  // namespace

const std::vector<const engine::ClassInfo*>& Pool::excludedCompTypes() {
    static const std::vector<const engine::ClassInfo*> types{&engine::Transform::staticClass(),
                                                             &RendPoolable::staticClass(), &RendTags::staticClass()};
    return types;
}

std::vector<Ref<GameObject>> Pool::InitializePool(GameObject& templateObject, int32_t preloadAmount, bool limited) {
    // A pool that already exists is reused with its own settings; preloadAmount then matters only
    // to the preload.
    std::shared_ptr<QMPool::ObjectPool> pool = QMPool::TryGetExistingPool(templateObject);
    if (!pool) {
        const Ref<GameObject> source(&templateObject);
        pool = std::make_shared<QMPool::ObjectPool>(QMPool::ObjectPool::Settings{
            .create = [source] { return engine::instantiate(source); },
            .onGet = [](Ref<GameObject>& part) {
                if (part) part->setActive(true);
            },
            .onRelease = &stripPart,
            .onDestroy = [](Ref<GameObject>& part) { engine::destroy(part); },
            .collectionCheck = true,
            .defaultCapacity = preloadAmount,
            .maxSize = kMaxWaitingParts,
        });
    }
    return QMPool::Preload(templateObject, std::move(pool), preloadAmount, limited);
}

// Each take overwrites the stamp, so a former owner can no longer return the part: after a take
// with id 7, a release with id 4 does nothing.
Ref<GameObject> Pool::Get(GameObject& templateObject, int32_t instanceID) {
    Ref<GameObject> part = QMPool::Get(templateObject);
    if (part)
        if (Ref<RendPoolable> poolable = part->getComponent<RendPoolable>()) poolable->m_InstanceID = instanceID;
    return part;
}

void Pool::Release(const Ref<GameObject>& obj, int32_t instanceID) {
    if (!obj || obj->isDestroyPending()) return;
    // A part whose scene is not loaded stays out of the pool, even when its stamp matches.
    if (!obj->scene().isLoaded()) return;
    const Ref<RendPoolable> poolable = obj->getComponent<RendPoolable>();
    if (!poolable || poolable->m_InstanceID != instanceID) return;
    // Already waiting (the auto-despawn may have returned it first): the pool keeps it once.
    if (poolable->pooled) return;
    QMPool::Release(obj);
}

Ref<GameObject> Pool::Get(GameObject& templateObject) { return QMPool::Get(templateObject); }

void Pool::Release(const Ref<GameObject>& obj) { QMPool::Release(obj); }

}  // namespace Quillmarsh::Rendvane
