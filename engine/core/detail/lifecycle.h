#pragma once
// Engine-internal: the object model's lifecycle entry points (core/lifecycle.cpp), for the floors that
// build, move and destroy objects.

#include <memory>

#include "engine/core/detail/scene_data.h"
#include "engine/core/game_object.h"

namespace engine::detail {

void syncActivation(GameObject& root);  // after activation or hierarchy changed
void syncComponent(Component& component);
// Structural edits for loaders and cloning, without lifecycle callbacks (syncActivation follows).
void linkChild(Transform& child, Transform& parent);  // appends child to parent's children
void setActiveSelfQuietly(GameObject& object, bool active);
Component& attachComponentQuietly(GameObject& object, std::unique_ptr<Component> component);
void markDestroyPending(Object& object);  // the object and, for a scene object, its subtree
void destroyNow(Object& object);  // runs disable/destroy callbacks, then deletes
void unloadScene(SceneData& scene);
SceneData& sceneOf(const GameObject& object);
void setObjectScene(GameObject& object, SceneData* scene);
std::unique_ptr<GameObject> takeObject(SceneData& scene, GameObject& object);
void attachObject(SceneData& scene, std::unique_ptr<GameObject> object);

}  // namespace engine::detail
