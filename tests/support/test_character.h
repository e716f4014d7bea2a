#pragma once
// A small dismemberable character made in code, with no model file, for tests, benchmarks and scenes.
//
//   Character            Rendvane; renderer and skeleton below, world scale one
//   ├── Body             the skinned renderer (no other script)
//   ├── Shirt            a skinned child rooted at Spine
//   └── Hips             bone 0 (the centre bone)
//       ├── Spine        bone 1
//       │   ├── Head     bone 2; carries Hat (a renderer); a cut of it raises the death events
//       │   └── UpperArm bone 3
//       │       └── LowerArm  bone 4; carries Holder (no renderer), which holds Knife (a renderer)
//       └── Leg          bone 5
//
// The body is a closed surface of square tubes, one ring of four vertices per cut position (the arm
// leaves the spine through a hole in its side); it faces outwards (cross(b - a, c - a), the engine's
// winding) and has two sub-meshes (torso, limbs). Every bone has a kinematic rigid body, a box collider
// that touches no other, and (below the hips) a character joint to its parent; the bone's RendBone is
// wired to them. The cut data (SO_Storage and bonesClasses) is baked by a test-side driver from the
// bake helpers: cut indexes per bone Hips 1, Spine 2, Head 1, UpperArm 2, LowerArm 2, Leg 3. Each cut
// has its two precomputed caps and each last cut a cap toward every child bone, their sew vertices
// stored up front as unreferenced vertices weighted like their ring.

#include <string>
#include <vector>

#include "dismemberment/Enums.h"
#include "dismemberment/Rendvane.h"
#include "engine/core/game_object.h"
#include "engine/mesh/mesh.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace testing_support {

// The assets several test characters share: one model (mesh, cut data), the settings, the materials
// and the part template. The cut data is baked by the first character made with them.
struct TestCharacterAssets {
    engine::Ref<engine::Mesh> bodyMesh;
    engine::Ref<engine::Mesh> shirtMesh;
    std::vector<engine::Ref<engine::Material>> bodyMaterials;  // one per sub-mesh
    engine::Ref<engine::Material> cutMaterial;
    engine::Ref<engine::Material> decalMaterial;
    engine::Ref<Quillmarsh::Rendvane::SO_GlobalSettings> globalSettings;
    engine::Ref<Quillmarsh::Rendvane::SO_DefaultReferences> defaultReferences;  // pooledMesh: an inactive template
    engine::Ref<Quillmarsh::Rendvane::SO_ColorKeywords> colorKeywords;          // "_Color"
    engine::Ref<Quillmarsh::Rendvane::SO_Storage> storage;
};

struct TestCharacterOptions {
    std::string name = "Character";
    engine::Vector3 position;
    bool meshCutInitialized = true;
    bool ragdollInitialized = true;
    bool colliderInitialized = true;
    Quillmarsh::Rendvane::Enums::Children childrenEnum = Quillmarsh::Rendvane::Enums::Children::Rendered;
    // Wake the character (and so set it up) before returning; otherwise it is left inactive for the
    // caller to configure further (modules, sub-modules, events) and activate.
    bool activate = true;
};

struct TestCharacter {
    engine::Ref<engine::GameObject> root;
    engine::Ref<Quillmarsh::Rendvane::Rendvane> rendvane;
    engine::Ref<engine::SkinnedMeshRenderer> smr;
    engine::Ref<engine::SkinnedMeshRenderer> shirt;
    // In the renderer's bone order: Hips, Spine, Head, UpperArm, LowerArm, Leg.
    std::vector<engine::Ref<engine::Transform>> bones;
    engine::Ref<engine::GameObject> hat, holder, knife;

    engine::Transform& bone(const std::string& name) const;
    Quillmarsh::Rendvane::RendBone& rendBone(const std::string& name) const;
};

// The bone names in the renderer's bone order.
const std::vector<std::string>& testCharacterBoneNames();

// Fresh shared assets (their own part template, so their own part pool).
TestCharacterAssets makeTestCharacterAssets();
// A character in the active scene; bakes assets.storage when it is not set yet.
TestCharacter makeTestCharacter(TestCharacterAssets& assets, const TestCharacterOptions& options = {});
// A character with assets of its own.
TestCharacter makeTestCharacter(const TestCharacterOptions& options = {});

}  // namespace testing_support
