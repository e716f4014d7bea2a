#pragma once
// The explosion module: blows the whole character into capped chunk objects (built with the cut
// pipeline).

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "dismemberment/RendModuleBase.h"

namespace Quillmarsh::Rendvane {

class RendModuleExplosion : public RendModuleBase {
    ENGINE_CLASS(RendModuleExplosion, RendModuleBase)
public:
    std::string ModuleName() const override;
    std::string ModuleInfo() const override;
    int32_t imageIndex() const override;
    // Empties the component's explosionModules.
    void ClearSubmodules() override;

    // Explodes every chunk still on the body from the blast at `position` (world space), pushing each
    // with `force`. Returns a new list of the created part objects.
    virtual std::vector<engine::Ref<engine::GameObject>> ExecuteExplosion(engine::Vector3 position, float force) = 0;
};

}  // namespace Quillmarsh::Rendvane
