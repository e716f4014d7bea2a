#pragma once
// The physics sub-module ("Physics"): collision and, optionally, rigid bodies for what an execution
// created or detached: every chunk of an explosion, the root of a cut-off part (one body for the
// limb, a collider per chunk) and the non-bone children and skinned-child copies that left the
// character. What it adds to marked children is registered with their markers, so the character
// reset removes it; what it adds to parts goes with them to the part pool, which strips it.
//
// The character's own object keeps its layer and tag: a character that was exploded and reset is
// still found by them.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "engine/mesh/mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "dismemberment/submodules/SubModuleBase.h"

namespace Quillmarsh::Rendvane {

class SubModulePhysics : public SubModuleBase {
    ENGINE_CLASS(SubModulePhysics, SubModuleBase)
public:
    Enums::Collider collider = Enums::Collider::None;
    // With Automatic, meshes with more vertices get the fallback collider.
    int32_t vertexLimit = 2000;
    Enums::FallbackCollider fallbackCollider = Enums::FallbackCollider::Box;
    int32_t layer = 0;
    // Empty and "Untagged" leave the tag alone.
    std::string tag;
    // Reorder each piece's vertex buffer before its collider is made.
    bool optimizeMesh = false;
    bool rigidbody = false;
    float drag = 0;
    float angularDrag = 0.05f;
    ENGINE_FIELDS(collider, vertexLimit, fallbackCollider, layer, tag, optimizeMesh, rigidbody, drag, angularDrag)

    std::string ModuleName() const override { return "Physics"; }
    std::string ModuleInfo() const override { return "Adds physics components to detached objects."; }
    int32_t imageIndex() const override { return 2; }
    bool CompatibleRagdoll() const override { return false; }

    // The detached children, then (unless the limb became a ragdoll, which keeps its own physics)
    // every piece's collider and one rigid body on the part root, pushed by the cut's force.
    void ExecuteModuleCut(SubModuleClass& subModuleClass) override;
    // Every piece's collider, the detached children while playing, and a rigid body per piece with
    // its own mass and force.
    void ExecuteModuleExplosion(SubModuleClass& subModuleClass) override;
    void ExecuteModuleRagdoll(std::vector<engine::Ref<RendBone>>&) override {}

    // The fits to a stored bounds size, centred on the mean of the mesh's vertices 0, n/4, 2n/4 and
    // 3n/4 (a cheap point inside a chunk whose bounds a stray vertex stretched).
    static void MatchBoxColliderToBounds(const engine::Mesh& mesh, engine::Vector3 boundsSize,
                                         engine::BoxCollider& box);
    // Radius half the middle extent, height the largest, along the longest axis (ties to the lower).
    static void MatchCapsuleColliderToBounds(const engine::Mesh& mesh, engine::Vector3 boundsSize,
                                             engine::CapsuleCollider& capsule);

private:
    void ExecuteModuleInternal(SubModuleClass& subModuleClass);
    void ExecuteModuleInternalChildren(SubModuleClass& subModuleClass);
    void ExecuteInternal(SubModuleObjectClass& entry);
    void ExecuteInternalChild(engine::GameObject& child, const engine::Ref<engine::Mesh>& mesh);
    void SetLayerAndTag(engine::GameObject& obj) const;
    void SetupBody(engine::GameObject& obj, float mass, engine::Vector3 force) const;
    bool IsCharacter(const engine::GameObject& obj) const;
};

}  // namespace Quillmarsh::Rendvane
