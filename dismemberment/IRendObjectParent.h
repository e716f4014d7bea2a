#pragma once
// What a hit can ask of a dismemberment target that knows its bones by name: the character's
// component, a part root, and every per-bone and per-part component (which forward it).
//
// Vectors are world-space; forces are in the physics engine's force units. A form without a force
// passes the zero vector, an explosion form without arguments the zero position and force 0, and a form
// without an out argument discards the result. An out argument holds none (a null object, an empty
// list) when nothing was done.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"

namespace Quillmarsh::Rendvane {

class IRendObjectParent {
public:
    virtual ~IRendObjectParent() = default;

    virtual void ExecuteCut(const std::string& boneName, engine::Vector3 position) = 0;
    virtual void ExecuteCut(const std::string& boneName, engine::Vector3 position, engine::Vector3 force) = 0;
    virtual void ExecuteCut(const std::string& boneName, engine::Vector3 position,
                            engine::Ref<engine::GameObject>& detachedObject) = 0;
    virtual void ExecuteCut(const std::string& boneName, engine::Vector3 position, engine::Vector3 force,
                            engine::Ref<engine::GameObject>& detachedObject) = 0;
    virtual void SpawnCutParticles(engine::Vector3 position, engine::Vector3 direction) = 0;
    virtual void ExecuteExplosion() = 0;
    virtual void ExecuteExplosion(float radialForce) = 0;
    virtual void ExecuteExplosion(engine::Vector3 position, float force) = 0;
    virtual void ExecuteExplosion(std::vector<engine::Ref<engine::GameObject>>& explosionParts) = 0;
    virtual void ExecuteExplosion(float radialForce, std::vector<engine::Ref<engine::GameObject>>& explosionParts) = 0;
    virtual void ExecuteExplosion(engine::Vector3 position, float force,
                                  std::vector<engine::Ref<engine::GameObject>>& explosionParts) = 0;
};

}  // namespace Quillmarsh::Rendvane
