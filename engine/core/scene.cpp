/*
 * Keeps a table from integer handles to live scene records and answers Scene queries by looking
 * the handle up there. A record enters the table in its constructor and leaves it at the end of
 * its destructor, so a Scene held past that point finds nothing and falls back to an empty name,
 * -1 or an empty list. The set of open scenes is registered separately through setOpenScenes(),
 * and defaultScene() depends on it.
 */
#include "engine/core/scene.h"

#include <cassert>
#include <unordered_map>

#include "engine/core/detail/scene_data.h"

namespace engine {

namespace detail {
namespace {
std::unordered_map<int, SceneData*>& sceneTable() {
    // Never deleted, so a scene record destroyed during static destruction can still erase its
    // entry.
    static auto* t = new std::unordered_map<int, SceneData*>;
    return *t;
}
// Incremented before use: the first scene gets 1, and a default Scene, whose handle is 0, matches
// no entry.
int gNextSceneHandle = 0;
OpenScenes* gOpenScenes = nullptr;
}  // namespace

SceneData::SceneData(std::string name_, SceneState state_) : handle(++gNextSceneHandle), name(std::move(name_)), state(state_) {
    sceneTable()[handle] = this;
}

SceneData::~SceneData() {
    // Objects die before the scene record so that their lookups still find it.
    while (!objects.empty()) objects.pop_back();
    objectHoles = 0;
    sceneTable().erase(handle);
}

SceneData* sceneByHandle(int handle) {
    auto& t = sceneTable();
    auto it = t.find(handle);
    return it == t.end() ? nullptr : it->second;
}

void setOpenScenes(OpenScenes* scenes) { gOpenScenes = scenes; }
OpenScenes* openScenes() { return gOpenScenes; }

// Call setOpenScenes() with a non-null pointer first; the assert checks this only without NDEBUG.
SceneData& defaultScene() {
    assert(gOpenScenes && "no engine::Runtime exists");
    return gOpenScenes->active();
}
}  // namespace detail

namespace {
const std::string kEmpty;
}

bool Scene::isValid() const { return detail::sceneByHandle(handle_) != nullptr; }
bool Scene::isLoaded() const {
    const detail::SceneData* s = detail::sceneByHandle(handle_);
    return s && s->running();
}
const std::string& Scene::name() const {
    const detail::SceneData* s = detail::sceneByHandle(handle_);
    return s ? s->name : kEmpty;
}
const std::string& Scene::path() const {
    const detail::SceneData* s = detail::sceneByHandle(handle_);
    return s ? s->path : kEmpty;
}
int Scene::buildIndex() const {
    const detail::SceneData* s = detail::sceneByHandle(handle_);
    return s ? s->buildIndex : -1;
}
std::vector<Ref<GameObject>> Scene::rootObjects() const {
    std::vector<Ref<GameObject>> out;
    if (const detail::SceneData* s = detail::sceneByHandle(handle_))
        for (const auto& o : s->objects)
            if (o && !o->transform().parent() && !o->isDestroyPending()) out.emplace_back(o.get());
    return out;
}
// Builds the whole list to count it, so null slots and objects pending destruction are excluded
// here too.
int Scene::rootCount() const { return static_cast<int>(rootObjects().size()); }

}  // namespace engine
