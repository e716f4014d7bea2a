#pragma once
// The main zombie's skinned body, kept as assets: the test character's model stored as a mesh data
// file and its cut data as a data asset, and the zombie template built around them (the skeleton
// with a RendBone, a kinematic rigid body, a capsule collider inside the character controller's
// capsule and a character joint per bone, the renderer on a child object, and the dismemberment
// component on the root). Made from the test character so the stored files follow its bake; the
// store_zombie_body tool writes them into the asset folder, and a test checks they are current.

#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

struct ZombieBodyFiles {
    nlohmann::json mesh;     // meshes/zombie_body.json
    nlohmann::json storage;  // dismemberment/zombie_storage.json
    nlohmann::json prefab;   // prefabs/zombie.json
};

inline constexpr const char* kZombieMeshFile = "meshes/zombie_body.json";
inline constexpr const char* kZombieStorageFile = "dismemberment/zombie_storage.json";
inline constexpr const char* kZombiePrefabFile = "prefabs/zombie.json";

// Needs a runtime (the test character is built and baked in it).
ZombieBodyFiles makeZombieBodyFiles();
// Writes the three files under `assetRoot`; false when one cannot be written.
bool writeZombieBodyFiles(const std::string& assetRoot);

}  // namespace testing_support
