#pragma once
// Engine-internal: the records of scenes, which own their objects, and the scenes open in the current
// run as the object model sees them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/detail/component_index.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
struct SceneAccess {
    static Scene make(int handle) { return Scene(handle); }
};
}  // namespace engine

namespace engine::detail {

enum class SceneState { Template, Loading, Loaded, Unloading };

struct SceneData {
    SceneData(std::string name, SceneState state);
    ~SceneData();
    SceneData(const SceneData&) = delete;
    SceneData& operator=(const SceneData&) = delete;

    bool running() const { return state == SceneState::Loaded; }

    int handle;
    std::string name;
    std::string path;
    int buildIndex = -1;
    SceneState state;
    bool keepsObjects = false;  // the scene that holds objects kept across loads
    // Creation order. Null where an object left; the holes are squeezed out as they pile up.
    std::vector<std::unique_ptr<GameObject>> objects;
    size_t objectHoles = 0;
    ComponentIndex components;  // of the objects above, by type
};
SceneData* sceneByHandle(int handle);

// The scenes open in a run. The frame loop owns them and installs this view for the length of a run;
// without one, scene-wide searches find nothing and no object can be made.
class OpenScenes {
public:
    // In the order the frame loop runs them.
    virtual const std::vector<std::unique_ptr<SceneData>>& list() const = 0;
    // The active scene; an empty "Untitled" scene is opened when none is.
    virtual SceneData& active() = 0;

protected:
    ~OpenScenes() = default;
};
void setOpenScenes(OpenScenes* scenes);  // null when the run ends
OpenScenes* openScenes();
// The active scene of the run (see OpenScenes::active).
SceneData& defaultScene();

}  // namespace engine::detail
