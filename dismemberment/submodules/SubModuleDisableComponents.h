#pragma once
// The disable-components sub-module ("Disable Components"): switches a configured list of the
// character's components off when it is cut, exploded or turned into a ragdoll (movement, animation,
// AI), and on again at the reset. A cut at a bone's joint (cut index 0) also deactivates the bone.
//
// Colliders are behaviours in this engine but are never switched: the entries switched are scripts,
// animators, navigation agents and renderers.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "dismemberment/submodules/SubModuleBase.h"

namespace Quillmarsh::Rendvane {

class SubModuleDisableComponents : public SubModuleBase {
    ENGINE_CLASS(SubModuleDisableComponents, SubModuleBase)
public:
    // Kept with the settings only.
    bool disableBones = true;
    std::vector<engine::Ref<engine::Component>> components;
    ENGINE_FIELDS(disableBones, components)

    // The cut bones' objects this sub-module deactivated since the last reset.
    std::vector<engine::Ref<engine::GameObject>> disabledBones;

    std::string ModuleName() const override { return "Disable Components"; }
    std::string ModuleInfo() const override { return "Disables the specified components when executed."; }
    int32_t imageIndex() const override { return 6; }
    void ModuleAdded(const engine::ClassInfo&) override {}

    // Not on a part root's further cut.
    void ExecuteModuleCut(SubModuleClass& subModuleClass) override;
    // Only the character's own explosion, while playing.
    void ExecuteModuleExplosion(SubModuleClass& subModuleClass) override;
    void ExecuteModuleRagdoll(std::vector<engine::Ref<RendBone>>& rendBones) override;
    // Everything listed on again, and the deactivated bones active again.
    void Reset() override;

private:
    void SetComponents(bool enabled);
};

}  // namespace Quillmarsh::Rendvane
