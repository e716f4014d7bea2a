#pragma once
// The dismemberment interface of one chunk object of a cut-off part: every call goes to the part's
// root, the position-only cuts as cuts of the chunk's bone. Nothing happens once the root is gone.

#include <string>
#include <vector>

#include "engine/runtime/script_behaviour.h"
#include "dismemberment/IRendObject.h"

namespace Quillmarsh::Rendvane {

class RendMultiCut;

class RendMesh : public engine::ScriptBehaviour, public IRendObject {
    ENGINE_CLASS(RendMesh, engine::ScriptBehaviour)
public:
    // Run time, set when the chunk object is made: the chunk's bone and the part root.
    std::string _boneName;
    engine::Ref<RendMultiCut> _rendMultiCut;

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
    // The part root's character component.
    void SpawnCutParticles(engine::Vector3 position, engine::Vector3 direction) override;
    void ExecuteExplosion() override;
    void ExecuteExplosion(float radialForce) override;
    void ExecuteExplosion(engine::Vector3 position, float force) override;
    void ExecuteExplosion(std::vector<engine::Ref<engine::GameObject>>& explosionParts) override;
    void ExecuteExplosion(float radialForce, std::vector<engine::Ref<engine::GameObject>>& explosionParts) override;
    void ExecuteExplosion(engine::Vector3 position, float force,
                          std::vector<engine::Ref<engine::GameObject>>& explosionParts) override;
};

}  // namespace Quillmarsh::Rendvane
