#pragma once
// Engine-internal construction of scene and load handles.

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace engine {

struct SceneAccess {
    static Scene make(int handle) { return Scene(handle); }
};
struct SceneManagerAccess {
    static AsyncOperation make(int id) { return AsyncOperation(id); }
};

namespace detail {
struct SceneData;
// The active scene, creating an empty "Untitled" scene when none runs.
SceneData& defaultScene();
}  // namespace detail

}  // namespace engine
