/*
 * Swaps the open scenes for a newly loaded one, either at once or at the end of a frame, and keeps
 * the list of running scenes in the shared runtime state. A deferred request is stored there as a
 * pending load or an asynchronous record, together with a pointer to the function that the frame
 * loop calls later. That function and the immediate open share one path: parse the file, unload
 * the old scenes, activate the new one. Asynchronous handles carry just an id and look up their
 * record on every call.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/runtime/detail/runtime_state.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/detail/scene_access.h"
#include "engine/scene/detail/scene_loader.h"

namespace engine {

namespace detail {
namespace {
// Takes ownership of a parsed scene and starts it: systems hear of the opening, root objects are
// activated, then systems hear that it is loaded. The scene is listed and active before the first
// callback, so code run from here already finds it.
void activate(std::unique_ptr<SceneData> scene) {
    RuntimeState& s = state();
    SceneData* raw = scene.get();
    scene->state = SceneState::Loaded;
    s.scenes.push_back(std::move(scene));
    s.activeScene = raw;
    // Iterates over a copy, because a callback may change the system map.
    std::vector<System*> systems;
    for (auto& entry : s.systems) systems.push_back(entry.second.get());
    for (System* sys : systems) sys->sceneOpening(raw->handle);
    // Refs rather than raw pointers: activating one root can destroy another, which the check in
    // the loop below then skips.
    std::vector<Ref<GameObject>> roots;
    for (auto& o : raw->objects)
        if (o && !o->transform().parent()) roots.emplace_back(o.get());
    for (Ref<GameObject>& r : roots)
        if (r) syncActivation(*r);
    // Collected afresh, so that a system added during activation also hears sceneLoaded.
    systems.clear();
    for (auto& entry : s.systems) systems.push_back(entry.second.get());
    for (System* sys : systems) sys->sceneLoaded(raw->handle);
}

// The scenes leave the shared list before any is unloaded, so code run by unloading sees neither
// them nor an active scene. Their data lives in the local list until this function returns.
void unloadAllButKept() {
    RuntimeState& s = state();
    std::vector<std::unique_ptr<SceneData>> gone;
    for (auto& sc : s.scenes)
        if (sc.get() != s.keptScene) gone.push_back(std::move(sc));
    std::erase(s.scenes, nullptr);
    s.activeScene = nullptr;
    for (auto& sc : gone) unloadScene(*sc);
}

// Parses first, so that a scene that fails to load leaves the open scenes running.
bool switchTo(const std::string& path, int buildIndex) {
    std::string error;
    std::unique_ptr<SceneData> scene = loadSceneFile(path, &error);
    if (!scene) {
        Log::error("Cannot load scene '" + path + "': " + error);
        return false;
    }
    scene->buildIndex = buildIndex;
    unloadAllButKept();
    activate(std::move(scene));
    return true;
}

// The pointer leads into the stored records, so don't hold it across a change to asyncLoads.
AsyncLoad* findAsync(int id) {
    RuntimeState* s = stateIfAny();
    if (!s) return nullptr;
    for (AsyncLoad& a : s->asyncLoads)
        if (a.id == id) return &a;
    return nullptr;
}

// A load that switched its scene is forgotten, so that the record stays as small as the loads under
// way; its handle reads as done at progress 1 from then on.
bool forgotten(int id) {
    // Ids are handed out in rising order, so one below the next id was issued; if it has no
    // record, its load has switched. Id 0 belongs to an invalid handle.
    const RuntimeState* s = stateIfAny();
    return s && id > 0 && id < s->nextAsyncLoadId && !findAsync(id);
}

// The frame loop's last step once a load was asked for: asynchronous loads progress, then a requested
// load replaces the open scenes.
void processSceneSwitches() {
    RuntimeState& s = state();
    // With asyncLoadFrames at 3, progress goes 0.3, 0.6, 0.9 over three calls. A setting of 0 or
    // less counts as 1.
    const float stepSize = 0.9f / static_cast<float>(std::max(1, s.config.asyncLoadFrames));
    for (AsyncLoad& a : s.asyncLoads) {
        if (a.done || a.activating) continue;
        a.progress = std::min(0.9f, a.progress + stepSize);
        // The small tolerance absorbs rounding in the summed steps. One switch happens per call,
        // and a loadScene request goes first; another load that is ready waits at 0.9 for a later
        // call.
        if (a.progress >= 0.9f - 1e-6f && a.allowActivation && !s.pendingLoad) {
            a.progress = 0.9f;
            a.activating = true;
            s.pendingLoad = PendingLoad{a.path, a.buildIndex, a.id};
        }
    }
    if (!s.pendingLoad) return;
    // Copied and cleared before switching, since callbacks run by the switch may request the next
    // load, which must survive for the next call.
    const PendingLoad load = *s.pendingLoad;
    s.pendingLoad.reset();
    const bool ok = switchTo(load.path, load.buildIndex);
    if (ok) {
        std::erase_if(s.asyncLoads, [&](const AsyncLoad& a) { return a.id == load.asyncId; });
    } else if (AsyncLoad* a = findAsync(load.asyncId)) {
        // A failed load keeps its record: isDone becomes true, while progress stays at 0.9 and the
        // open scenes run on.
        a->done = true;
        a->activating = false;
    }
}
}  // namespace

}  // namespace detail

// ---- AsyncOperation -----------------------------------------------------------------------------

float AsyncOperation::progress() const {
    const detail::AsyncLoad* a = detail::findAsync(id_);
    return a ? a->progress : detail::forgotten(id_) ? 1.0f : 0.0f;
}
bool AsyncOperation::isDone() const {
    const detail::AsyncLoad* a = detail::findAsync(id_);
    // An invalid handle counts as done too, so code waiting on a refused load doesn't wait
    // forever.
    return !a || a->done;
}
bool AsyncOperation::allowSceneActivation() const {
    const detail::AsyncLoad* a = detail::findAsync(id_);
    return a ? a->allowActivation : detail::forgotten(id_);
}
void AsyncOperation::setAllowSceneActivation(bool allow) {
    // Has no effect once the record is gone.
    if (detail::AsyncLoad* a = detail::findAsync(id_)) a->allowActivation = allow;
}

// ---- SceneManager -------------------------------------------------------------------------------

namespace SceneManager {

void setBuildList(std::vector<std::string> scenePaths) { detail::state().buildList = std::move(scenePaths); }
const std::vector<std::string>& buildList() { return detail::state().buildList; }
int sceneCountInBuildSettings() { return static_cast<int>(detail::state().buildList.size()); }

namespace {
// Shared bounds check for build indexes. The result points into the build list and goes stale when
// the list is replaced.
const std::string* buildPath(int buildIndex) {
    const auto& list = detail::state().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::error("Scene with build index " + std::to_string(buildIndex) +
                   " is not in the build list (it has " + std::to_string(list.size()) + " scenes)");
        return nullptr;
    }
    return &list[static_cast<size_t>(buildIndex)];
}
}  // namespace

bool loadBuildList(const std::string& path) {
    std::ifstream in(AssetDatabase::resolve(path), std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // Parsing without exceptions gives a discarded value on bad JSON, which the next check turns
    // into an error.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        Log::error("Build list '" + path + "' is missing or not {\"scenes\": [...]}");
        return false;
    }
    // Gathered separately, so that one bad entry leaves the previous build list untouched. An
    // empty array is accepted.
    std::vector<std::string> scenes;
    for (const auto& e : j["scenes"]) {
        if (!e.is_string()) {
            Log::error("Build list '" + path + "': every scene must be a path");
            return false;
        }
        scenes.push_back(e.get<std::string>());
    }
    setBuildList(std::move(scenes));
    return true;
}

Scene openBuildIndex(int buildIndex) {
    const std::string* path = buildPath(buildIndex);
    if (!path) return {};
    return openScene(*path, buildIndex);
}

// True means the request was recorded, not that the file loads. A second call before the switch
// replaces the first request.
bool loadScene(int buildIndex) {
    const std::string* path = buildPath(buildIndex);
    if (!path) return false;
    detail::RuntimeState& s = detail::state();
    // Async id 0 marks a load without a record to update.
    s.pendingLoad = detail::PendingLoad{*path, buildIndex, 0};
    s.switchScenes = &detail::processSceneSwitches;
    return true;
}

// The file is read at the switch, not here; until then progress merely counts calls. The record
// copies the path, so a later change of build list doesn't affect it.
AsyncOperation loadSceneAsync(int buildIndex) {
    const std::string* path = buildPath(buildIndex);
    if (!path) return {};
    detail::RuntimeState& s = detail::state();
    detail::AsyncLoad a;
    a.id = s.nextAsyncLoadId++;
    a.buildIndex = buildIndex;
    a.path = *path;
    s.asyncLoads.push_back(a);
    s.switchScenes = &detail::processSceneSwitches;
    return SceneManagerAccess::make(a.id);
}

Scene openScene(const std::string& path, int buildIndex) {
    if (!detail::switchTo(path, buildIndex)) return {};
    return SceneAccess::make(detail::state().activeScene->handle);
}

bool inspectScene(const std::string& path, const std::function<void(GameObject& root)>& visit) {
    std::string error;
    // The scene is never added to the runtime's list; this pointer owns it and frees it on return.
    const std::unique_ptr<detail::SceneData> scene = detail::loadSceneFile(path, &error);
    if (!scene) {
        Log::error("Cannot read scene '" + path + "': " + error);
        return false;
    }
    // Refs let a visit destroy a later root, which is then skipped.
    std::vector<Ref<GameObject>> roots;
    for (auto& o : scene->objects)
        if (!o->transform().parent()) roots.emplace_back(o.get());
    for (const Ref<GameObject>& r : roots)
        if (r) visit(*r);
    return true;
}

Scene createScene(std::string name) {
    detail::RuntimeState& s = detail::state();
    auto scene = std::make_unique<detail::SceneData>(std::move(name), detail::SceneState::Loaded);
    // The handle is read before ownership moves into the list.
    const int handle = scene->handle;
    if (!s.activeScene) s.activeScene = scene.get();
    s.scenes.push_back(std::move(scene));
    return SceneAccess::make(handle);
}

Scene activeScene() {
    detail::RuntimeState* s = detail::stateIfAny();
    if (!s) return {};
    return SceneAccess::make(detail::defaultScene().handle);
}

bool setActiveScene(Scene scene) {
    detail::SceneData* d = detail::sceneByHandle(scene.handle());
    // The kept-objects scene can't become active.
    if (!d || !d->running() || d->keepsObjects) return false;
    detail::state().activeScene = d;
    return true;
}

int sceneCount() { return static_cast<int>(detail::state().scenes.size()); }

Scene getSceneAt(int index) {
    const auto& v = detail::state().scenes;
    if (index < 0 || index >= static_cast<int>(v.size())) return {};
    return SceneAccess::make(v[static_cast<size_t>(index)]->handle);
}

Scene getSceneByBuildIndex(int buildIndex) {
    for (const auto& sc : detail::state().scenes)
        if (sc->buildIndex == buildIndex && buildIndex >= 0) return SceneAccess::make(sc->handle);
    return {};
}

void dontDestroyOnLoad(GameObject& object) {
    detail::RuntimeState& s = detail::state();
    if (object.transform().parent()) {
        Log::warning("dontDestroyOnLoad only works for root objects; '" + object.name() + "' has a parent");
        return;
    }
    // Created on first use and owned by the scene list; keptScene is what unloadAllButKept
    // compares against to spare it.
    if (!s.keptScene) {
        auto kept = std::make_unique<detail::SceneData>("DontDestroyOnLoad", detail::SceneState::Loaded);
        kept->keepsObjects = true;
        s.keptScene = kept.get();
        s.scenes.push_back(std::move(kept));
    }
    detail::setObjectScene(object, s.keptScene);
}

void moveGameObjectToScene(GameObject& object, Scene scene) {
    detail::SceneData* d = detail::sceneByHandle(scene.handle());
    // Unlike setActiveScene, this doesn't refuse the kept-objects scene.
    if (!d || !d->running()) {
        Log::warning("moveGameObjectToScene: the target scene is not running");
        return;
    }
    if (object.transform().parent()) {
        Log::warning("moveGameObjectToScene only works for root objects; '" + object.name() + "' has a parent");
        return;
    }
    detail::setObjectScene(object, d);
}

}  // namespace SceneManager
}  // namespace engine
