#pragma once
// Loading scenes by build index (at the end of the frame, or asynchronously with progress), the active
// scene, and objects kept across loads.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class GameObject;

// Scene and template files nest their objects at most this many levels deep: roots are at level 1,
// and an instance of a template counts the template's levels from its own. A deeper file does not
// load (an error in the log says why).
inline constexpr int kMaxObjectDepth = 500;

// Progress of an asynchronous scene load. Progress rises to 0.9 while loading and stays there until
// scene activation is allowed; the switch then happens at the end of that frame, progress becomes 1
// and isDone true. The handle stays readable for the rest of the run.
class AsyncOperation {
public:
    AsyncOperation() = default;
    bool isValid() const { return id_ != 0; }
    float progress() const;
    bool isDone() const;
    bool allowSceneActivation() const;
    void setAllowSceneActivation(bool allow);
    int id() const { return id_; }

private:
    friend struct SceneManagerAccess;
    explicit AsyncOperation(int id) : id_(id) {}
    int id_ = 0;
};

namespace SceneManager {
// The build list: scene file paths, relative to the asset root, indexed from 0.
void setBuildList(std::vector<std::string> scenePaths);
const std::vector<std::string>& buildList();
// Reads the build list from a JSON file {"scenes": ["scenes/a.json", ...]} under the asset root.
bool loadBuildList(const std::string& path);
int sceneCountInBuildSettings();

// Replaces the open scenes (all but the kept-objects scene) at the end of the frame. An index outside
// the build list logs an error and returns false.
bool loadScene(int buildIndex);
AsyncOperation loadSceneAsync(int buildIndex);
// Opens a scene file now, replacing the open scenes (for tools, tests and the first scene).
Scene openScene(const std::string& path, int buildIndex = -1);
Scene openBuildIndex(int buildIndex);
// Reads a scene file (relative to the asset root) without opening it, for tools: its objects are
// built as the file describes them, templates expanded, and `visit` sees each root object in file
// order; nothing wakes or runs, and the objects are gone when the call returns. False, with an
// error, when the file cannot be read.
bool inspectScene(const std::string& path, const std::function<void(GameObject& root)>& visit);
// A new empty, running scene; it becomes active when no scene is active.
Scene createScene(std::string name);

Scene activeScene();
bool setActiveScene(Scene scene);
int sceneCount();  // running scenes, the kept-objects scene included once it exists
Scene getSceneAt(int index);
Scene getSceneByBuildIndex(int buildIndex);

// Keeps a root object (and its children) across scene loads.
void dontDestroyOnLoad(GameObject& object);
// Moves a root object into another running scene.
void moveGameObjectToScene(GameObject& object, Scene scene);
}  // namespace SceneManager

}  // namespace engine
