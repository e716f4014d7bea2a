#pragma once
// The contract of the three modules that do a character's work (cut, explosion, ragdoll). A kind of
// work exists on a character only when its module is in the component's `rendModules`; modules are
// held there by reference and persisted with the component.
//
// The component calls Initialize on every module in list order during set-up, a module's own
// FinalizeExecution after its successful execution, Reset with the component's bonesClasses during a
// character reset, and Destroyed when the component is destroyed. Slots 1 to 4 serve the editor.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reflection_out_of_line.h"
#include "dismemberment/BonesClass.h"

namespace Quillmarsh::Rendvane {

class Rendvane;

class RendModuleBase : public engine::Record {
    ENGINE_CLASS(RendModuleBase, engine::Record)
public:
    // The owning component, persisted with the module; run-time code never assigns it.
    engine::Ref<Rendvane> _rendvane;
    ENGINE_FIELDS_OUT_OF_LINE()

    virtual std::string ModuleName() const = 0;
    // Two lines separated by one empty line.
    virtual std::string ModuleInfo() const = 0;
    virtual int32_t imageIndex() const = 0;
    // Empties the component's sub-module list that belongs to this module.
    virtual void ClearSubmodules() = 0;
    virtual void Initialize() {}
    virtual void FinalizeExecution() {}
    virtual void Reset(std::vector<BonesClass>& /*bonesClasses*/) {}
    virtual void Destroyed() {}
};

}  // namespace Quillmarsh::Rendvane
