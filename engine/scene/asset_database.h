#pragma once
// Loading assets by path. Paths are relative to the asset root (RuntimeConfig::assetRoot, or
// setRoot). A JSON asset names its kind in its top-level "type": "Prefab" for a template object, a
// registered asset kind (for example "AnimatorController"), or the class name of a data asset.
// Other files are loaded by their extension's loader; "builtin:NAME" paths by a builtin provider.
// Loaded assets are cached by path for the run.
//
// Bad data (a missing file, malformed JSON, an unknown kind) logs an error and gives null.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {

class JsonValue;
class LoadContext;
class GameObject;

namespace AssetDatabase {
void setRoot(std::string folder);
const std::string& root();
// The full path of an asset path (the root joined with it; absolute paths stay as they are).
std::string resolve(std::string_view path);

Object* load(std::string_view path);
template <class T>
Ref<T> load(std::string_view path) {
    return Ref<T>(dynamic_cast<T*>(load(path)));
}
// A template (prefab) file's root object; it belongs to no running scene.
Ref<GameObject> loadPrefab(std::string_view path);

// Loaders return an object they put into the AssetStore, or null after logging why.
using JsonLoader = std::function<Object*(const JsonValue& json, LoadContext& context)>;
using FileLoader = std::function<Object*(const std::string& fullPath)>;
using BuiltinProvider = std::function<Object*(std::string_view name)>;
void registerJsonLoader(std::string type, JsonLoader loader);
void registerFileLoader(std::string extension, FileLoader loader);  // extension with its dot: ".png"
void registerBuiltin(std::string prefix, BuiltinProvider provider); // "builtin:Cube" -> prefix "Cube"

// Forgets the cache (the assets themselves die with the run).
void clearCache();
}  // namespace AssetDatabase

}  // namespace engine
