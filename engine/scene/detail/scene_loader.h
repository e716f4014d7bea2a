#pragma once
// Engine-internal: building scenes and templates from data files.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class LoadContext;
class JsonValue;
namespace detail {
struct SceneData;
// A scene file (not yet running), or null with the reason in `error`.
std::unique_ptr<SceneData> loadSceneFile(const std::string& path, std::string* error);
std::unique_ptr<SceneData> parseScene(std::string_view text, const std::string& source, std::string* error);
// Builds a template scene from a prefab file's JSON and returns its root object. `rootMade` hears of
// the root once the objects exist, before any field is loaded.
GameObject* buildPrefab(SceneData& into, const JsonValue& json, LoadContext& context,
                        const std::function<void(GameObject&)>& rootMade = {});
}  // namespace detail
}  // namespace engine
