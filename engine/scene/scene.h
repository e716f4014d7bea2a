#pragma once
// Scenes: the containers that own scene objects. A Scene is a small value handle; once its scene is
// unloaded the handle reads as invalid rather than dangling.

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;

// Scene and template files nest their objects at most this many levels deep: roots are at level 1,
// and an instance of a template counts the template's levels from its own. A deeper file does not
// load (an error in the log says why).
inline constexpr int kMaxObjectDepth = 500;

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
