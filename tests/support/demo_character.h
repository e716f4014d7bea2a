#pragma once
// The demonstration scene's characters, kept as templates: the main zombie's stored body (mesh, cut
// data, skeleton) without the zombie's scripts, with the cut, explosion and ragdoll modules and their
// effect sub-modules (physics, auto-despawn, decal, blood effects, cut ragdolls, disabled bones), solid
// bone colliders so that a ragdoll lies on the ground, and the rest pose kept for the reset. The second
// template has its bones on the "Enemy" layer, for the ragdoll-cut demonstration's clicks.
// Made from the zombie's template so they follow its bake; store_zombie_body writes them too, and a
// test checks they are current.

#include <nlohmann/json.hpp>

namespace testing_support {

inline constexpr const char* kDemoCharacterFile = "prefabs/demo_character.json";
inline constexpr const char* kDemoRagdollCharacterFile = "prefabs/demo_character_ragdoll.json";

// From the zombie's template (ZombieBodyFiles::prefab); `boneLayer` is the layer of the bones.
nlohmann::json makeDemoCharacterPrefab(const nlohmann::json& zombiePrefab, const char* boneLayer);

}  // namespace testing_support
