#pragma once
// The dismemberment interface of one prepared bone. Hits route to the character's component, or to the
// root of the cut-off part the bone belongs to; a target that is gone (destroyed, or being destroyed)
// is never reached, and the call does nothing.

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"
#include "dismemberment/BoneTag.h"
#include "dismemberment/IRendObject.h"

namespace Quillmarsh::Rendvane {

class Rendvane;
class RendMultiCut;

class RendBone : public engine::ScriptBehaviour, public IRendObject {
    ENGINE_CLASS(RendBone, engine::ScriptBehaviour)
public:
    engine::Ref<Rendvane> rendvane;
    // Switched off by the explosion.
    engine::Ref<engine::Collider> _collider;
    // The ragdoll body; its mass is the mass of parts made from this bone.
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Joint> _joint;
    // A cut of this bone raises the character's death events.
    bool onDeath = false;
    // Given to every part made from this bone.
    BoneTag boneTag = BoneTag::All;
    // Run time: the bone belongs to a cut-off part (a ragdoll copy) whose root is _rendMultiCut.
    bool multiCut = false;
    engine::Ref<RendMultiCut> _rendMultiCut;
    ENGINE_FIELDS_OUT_OF_LINE()

    // The bone-name forms with this bone's object name.
    void ExecuteCut(engine::Vector3 position) override;
    void ExecuteCut(engine::Vector3 position, engine::Vector3 force) override;
    void ExecuteCut(engine::Vector3 position, engine::Ref<engine::GameObject>& detachedObject) override;
    void ExecuteCut(engine::Vector3 position, engine::Vector3 force,
                    engine::Ref<engine::GameObject>& detachedObject) override;
    void ExecuteCut(const std::string& boneName, engine::Vector3 position) override;
    void ExecuteCut(const std::string& boneName, engine::Vector3 position, engine::Vector3 force) override;
    void ExecuteCut(const std::string& boneName, engine::Vector3 position,
                    engine::Ref<engine::GameObject>& detachedObject) override;
    void ExecuteCut(const std::string& boneName, engine::Vector3 position, engine::Vector3 force,
                    engine::Ref<engine::GameObject>& detachedObject) override;
    // Always the character's component.
    void SpawnCutParticles(engine::Vector3 position, engine::Vector3 direction) override;
    void ExecuteExplosion() override;
    void ExecuteExplosion(float radialForce) override;
    void ExecuteExplosion(engine::Vector3 position, float force) override;
    void ExecuteExplosion(std::vector<engine::Ref<engine::GameObject>>& explosionParts) override;
    void ExecuteExplosion(float radialForce, std::vector<engine::Ref<engine::GameObject>>& explosionParts) override;
    void ExecuteExplosion(engine::Vector3 position, float force,
                          std::vector<engine::Ref<engine::GameObject>>& explosionParts) override;

    // The character's ragdoll pushed on this bone, then the cut of this bone; always on the character,
    // also for a bone of a cut-off part. The float form pushes away from `position` through the body's
    // centre of mass (no push when they are 1e-5 or closer).
    void ExecuteRagdollCut(engine::Vector3 position, float force);
    void ExecuteRagdollCut(engine::Vector3 position, engine::Vector3 force);

private:
    IRendObjectParent* Target() const;
    Rendvane* Character() const;
};

}  // namespace Quillmarsh::Rendvane
