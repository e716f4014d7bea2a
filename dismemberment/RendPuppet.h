#pragma once
// A piece of a separate hit rig that stands for one bone: every call goes to that bone's RendBone, and
// with setInactive the piece hides itself after each call and shows again when its character is reset.
// A puppet without its bone does nothing.

#include <string>
#include <vector>

#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"
#include "dismemberment/IRendObject.h"

namespace Quillmarsh::Rendvane {

class Rendvane;
class RendBone;

class RendPuppet : public engine::ScriptBehaviour, public IRendObject {
    ENGINE_CLASS(RendPuppet, engine::ScriptBehaviour)
public:
    bool setInactive = true;
    engine::Ref<RendBone> rendBone;
    ENGINE_FIELDS_OUT_OF_LINE()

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
    void SpawnCutParticles(engine::Vector3 position, engine::Vector3 direction) override;
    void ExecuteExplosion() override;
    void ExecuteExplosion(float radialForce) override;
    void ExecuteExplosion(engine::Vector3 position, float force) override;
    void ExecuteExplosion(std::vector<engine::Ref<engine::GameObject>>& explosionParts) override;
    void ExecuteExplosion(float radialForce, std::vector<engine::Ref<engine::GameObject>>& explosionParts) override;
    void ExecuteExplosion(engine::Vector3 position, float force,
                          std::vector<engine::Ref<engine::GameObject>>& explosionParts) override;
    void ExecuteRagdollCut(engine::Vector3 position, float force);
    void ExecuteRagdollCut(engine::Vector3 position, engine::Vector3 force);

protected:
    // Subscribes the piece's reappearance to the character's reset (with setInactive and a bone).
    void start() override;
    void onDestroy() override;

private:
    // Calls `call` on the bone, then hides the piece when asked to.
    template <class Call>
    void Forward(Call&& call);
    engine::Ref<Rendvane> subscribedTo_;
    int subscription_ = 0;
};

}  // namespace Quillmarsh::Rendvane
