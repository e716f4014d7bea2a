#pragma once
// Scenes: the containers that own scene objects. A Scene is a small value handle; once its scene is
// unloaded the handle reads as invalid rather than dangling. Opening, switching and loading scenes is
// the scene manager's (engine/scene/scene_manager.h).

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;

class Scene {
public:
    Scene() = default;

    bool isValid() const;
    // Loaded and running; false while it is being unloaded and after.
    bool isLoaded() const;
    const std::string& name() const;
    const std::string& path() const;
    // Position in the build list, or -1 for a scene made in code or opened from a file.
    int buildIndex() const;
    std::vector<Ref<GameObject>> rootObjects() const;
    int rootCount() const;
    int handle() const { return handle_; }

    bool operator==(const Scene&) const = default;

private:
    friend struct SceneAccess;
    explicit Scene(int handle) : handle_(handle) {}
    int handle_ = 0;
};

}  // namespace engine
