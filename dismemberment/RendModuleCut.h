#pragma once
// The cut module: cuts a limb off at a precomputed cut position (built with the cut pipeline).

#include <string>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "dismemberment/RendModuleBase.h"

namespace Quillmarsh::Rendvane {

class RendModuleCut : public RendModuleBase {
    ENGINE_CLASS(RendModuleCut, RendModuleBase)
public:
    std::string ModuleName() const override;
    std::string ModuleInfo() const override;
    int32_t imageIndex() const override;
    // Empties the component's cutModules.
    void ClearSubmodules() override;

    // Cuts the bone named `boneName` at the cut position nearest to `position` (world space) and hands
    // `force` to the sub-modules. Returns the name of the bone actually cut, or the empty string when
    // nothing was cut; `detachedObject` receives the cut-off part's object, or none.
    virtual std::string ExecuteCut(const std::string& boneName, engine::Vector3 position, engine::Vector3 force,
                                   engine::Ref<engine::GameObject>& detachedObject) = 0;
};

}  // namespace Quillmarsh::Rendvane
