#pragma once
// The explosion module: blows the whole character into chunk objects. Every chunk of every bone still
// on the remaining body becomes a static part, posed as the character stands, capped with generated
// fans, and given a force away from the blast; the parts get no collider or body here (the physics
// sub-module adds them). The remaining body is not rebuilt: the renderer is hidden until the reset.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "dismemberment/RendModuleBase.h"

namespace Quillmarsh::Rendvane {

class RendBone;

class RendModuleExplosion : public RendModuleBase {
    ENGINE_CLASS(RendModuleExplosion, RendModuleBase)
public:
    // The parts of the latest explosion.
    std::vector<engine::Ref<engine::GameObject>> currentPoolableObjects;
    // An explosion destroys nothing of its own; handed on empty.
    std::vector<engine::Ref<engine::GameObject>> currentDestroyableObjects;

    std::string ModuleName() const override;
    std::string ModuleInfo() const override;
    int32_t imageIndex() const override;
    // Empties the component's explosionModules.
    void ClearSubmodules() override;

    // Explodes every chunk still on the body from the blast at `position` (world space), pushing each
    // with `force`, and runs the active explosion sub-modules on the result. Returns a new list of the
    // created part objects.
    virtual std::vector<engine::Ref<engine::GameObject>> ExecuteExplosion(engine::Vector3 position, float force);
    // Switches the bones' colliders, when the component set them up.
    void ToggleCollider(const std::vector<engine::Ref<RendBone>>& rendBones, bool active);
    // Hands every active explosion sub-module its own copies of the latest parts.
    void FinalizeExecution() override;
    // Resets every explosion sub-module and turns the bone colliders back on (mesh cutting only).
    void Reset(std::vector<BonesClass>& bonesClasses) override;
};

}  // namespace Quillmarsh::Rendvane
