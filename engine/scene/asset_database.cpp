#include "engine/scene/asset_database.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/data_asset.h"
#include "engine/core/log.h"
#include "engine/runtime/detail/runtime_state.h"
#include "engine/scene/detail/scene_loader.h"
#include "engine/scene/detail/text_file.h"
#include "engine/scene/json_value.h"
#include "engine/scene/load_context.h"

namespace engine {

namespace {
// A template file's objects: a scene that never runs, owned as an asset.
class PrefabAsset final : public Object {
    ENGINE_CLASS(PrefabAsset, Object)
public:
    PrefabAsset() : scene(std::make_unique<detail::SceneData>("Prefab", detail::SceneState::Template)) {}
    std::unique_ptr<detail::SceneData> scene;
    Ref<GameObject> root;
};

struct DatabaseState {
    std::string root;
    std::map<std::string, Ref<Object>, std::less<>> cache;
    std::map<std::string, AssetDatabase::JsonLoader, std::less<>> jsonLoaders;
    std::map<std::string, AssetDatabase::FileLoader, std::less<>> fileLoaders;
    std::map<std::string, AssetDatabase::BuiltinProvider, std::less<>> builtins;
    // Paths being loaded now, outermost first: what stops an asset that names itself, directly or
    // through others, from loading forever.
    std::vector<std::string> loading;
    std::set<std::string, std::less<>> onCycle;  // paths of `loading` found on a cycle: they fail
    // Paths of `loading` that are data assets. A data asset is cached before its fields load, so a
    // way back to an asset still loading that passes through one is a reference, not a cycle.
    std::set<std::string, std::less<>> dataAssets;
};
DatabaseState& db() {
    static auto* s = new DatabaseState;
    return *s;
}

// Reports the cycle that loading `path` again would close; the assets on it all fail.
void refuseCycle(DatabaseState& d, const std::string& path) {
    std::string chain;
    for (auto it = std::find(d.loading.begin(), d.loading.end(), path); it != d.loading.end(); ++it) {
        chain += *it + " -> ";
        d.onCycle.insert(*it);
    }
    Log::error("Assets include each other: " + chain + path + "; none of them loads");
}

// Keeps the loading stack right however a load ends.
class LoadingScope {
public:
    LoadingScope(DatabaseState& d, std::string path) : d_(d) { d_.loading.push_back(std::move(path)); }
    ~LoadingScope() {
        d_.dataAssets.erase(d_.loading.back());
        d_.loading.pop_back();
    }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    DatabaseState& d_;
};

// An asset is in the cache before its fields load, so that a reference back to it from what it
// references (an item and the template that gives it) finds it instead of loading it again.
Object* loadJsonAsset(const std::string& path, const std::string& full) {
    std::string text, why;
    if (!detail::readTextFile(full, text, why)) {
        Log::error("Asset '" + path + "': " + why);
        return nullptr;
    }
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        Log::error("Asset '" + path + "' is not a JSON object with a \"type\"");
        return nullptr;
    }
    const std::string type = j["type"].get<std::string>();
    LoadContext ctx(path);
    if (type == "Prefab") {
        PrefabAsset& p = AssetStore::create<PrefabAsset>();
        p.setName(path);
        GameObject* root = detail::buildPrefab(*p.scene, JsonValue(j), ctx,
                                               [&](GameObject& made) { db().cache[path] = Ref<Object>(&made); });
        if (!root || db().onCycle.count(path)) {
            db().cache.erase(path);
            AssetStore::release(p);
            return nullptr;
        }
        p.root = root;
        return root;
    }
    auto& loaders = db().jsonLoaders;
    if (auto it = loaders.find(type); it != loaders.end()) return it->second(JsonValue(j), ctx);
    const ClassInfo* ci = TypeRegistry::find(type);
    if (ci && ci->isA(DataAsset::staticClass()) && ci->createObject) {
        Object& asset = AssetStore::adopt(ci->createObject());
        asset.setName(j.value("name", std::filesystem::path(path).stem().string()));
        db().cache[path] = Ref<Object>(&asset);
        db().dataAssets.insert(path);
        if (j.contains("fields")) ctx.loadFields(asset, JsonValue(j["fields"]));
        return &asset;
    }
    Log::error("Asset '" + path + "' has the unknown type '" + type + "'");
    return nullptr;
}
}  // namespace

namespace AssetDatabase {

void setRoot(std::string folder) { db().root = std::move(folder); }

const std::string& root() {
    DatabaseState& d = db();
    if (d.root.empty())
        if (auto* s = detail::stateIfAny()) return s->config.assetRoot;
    return d.root;
}

std::string resolve(std::string_view path) {
    const std::filesystem::path p(path);
    if (p.is_absolute() || root().empty()) return p.string();
    return (std::filesystem::path(root()) / p).string();
}

Object* load(std::string_view path) {
    DatabaseState& d = db();
    const std::string key(path);
    if (auto on = std::find(d.loading.begin(), d.loading.end(), key); on != d.loading.end()) {
        // Asked for again while it loads: only a data asset on the way back makes that a reference.
        const bool throughData =
            std::any_of(on, d.loading.end(), [&](const std::string& p) { return d.dataAssets.count(p) > 0; });
        auto it = d.cache.find(key);
        if (throughData && it != d.cache.end() && it->second) return it->second.get();
        refuseCycle(d, key);
        return nullptr;
    }
    if (auto it = d.cache.find(path); it != d.cache.end()) {
        if (Object* o = it->second.get()) return o;
    }
    const LoadingScope scope(d, key);
    Object* result = nullptr;
    if (key.rfind("builtin:", 0) == 0) {
        const std::string name = key.substr(8);
        for (auto& [prefix, provider] : d.builtins)
            if (name.rfind(prefix, 0) == 0) {
                result = provider(name);
                break;
            }
        if (!result) Log::error("No builtin asset '" + name + "'");
    } else {
        const std::string full = resolve(key);
        const std::string ext = std::filesystem::path(key).extension().string();
        if (ext == ".json") result = loadJsonAsset(key, full);
        else if (auto it = d.fileLoaders.find(ext); it != d.fileLoaders.end()) result = it->second(full);
        else Log::error("Asset '" + key + "': no loader for '" + ext + "' files");
    }
    if (d.onCycle.erase(key) && result) {
        if (AssetStore::owns(*result)) AssetStore::release(*result);  // templates are released by their loader
        result = nullptr;
    }
    if (result) d.cache[key] = Ref<Object>(result);
    else d.cache.erase(key);
    return result;
}

Ref<GameObject> loadPrefab(std::string_view path) {
    Object* o = load(path);
    auto* go = dynamic_cast<GameObject*>(o);
    if (o && !go) Log::error("Asset '" + std::string(path) + "' is not a template object");
    return go;
}

void registerJsonLoader(std::string type, JsonLoader loader) { db().jsonLoaders[std::move(type)] = std::move(loader); }
void registerFileLoader(std::string extension, FileLoader loader) {
    db().fileLoaders[std::move(extension)] = std::move(loader);
}
void registerBuiltin(std::string prefix, BuiltinProvider provider) { db().builtins[std::move(prefix)] = std::move(provider); }
void clearCache() { db().cache.clear(); }

}  // namespace AssetDatabase
}  // namespace engine
