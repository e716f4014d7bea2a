#pragma once
// Ownership of assets: meshes, materials, controllers, data assets and templates live in the store
// from creation until they are destroyed (engine::destroy) or the run ends. Everything else refers to
// them through Refs.

#include <memory>
#include <utility>

#include "engine/core/object.h"

namespace engine {

namespace AssetStore {
Object& adopt(std::unique_ptr<Object> asset);
template <class T, class... Args>
T& create(Args&&... args) {
    return static_cast<T&>(adopt(std::make_unique<T>(std::forward<Args>(args)...)));
}
// Deletes the asset now; references to it read as null.
void release(Object& asset);
bool owns(const Object& asset);
// Deletes every asset (at the end of a run).
void clear();
size_t count();
}  // namespace AssetStore

}  // namespace engine
