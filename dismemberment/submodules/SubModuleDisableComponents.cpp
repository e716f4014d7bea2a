/*
 * Switches the configured components off through one shared helper when the character is cut,
 * exploded or turned into a ragdoll, and lets Reset undo it. Bones deactivated by a cut are
 * remembered in disabledBones, so Reset knows which to wake.
 */
#include "dismemberment/submodules/SubModuleDisableComponents.h"

#include "engine/physics/collider.h"
#include "engine/runtime/runtime.h"

namespace Quillmarsh::Rendvane {

void SubModuleDisableComponents::SetComponents(bool enabled) {
    for (const engine::Ref<engine::Component>& component : components) {
        engine::Component* c = component.get();
        // Has to come before the behaviour test, which a collider would also pass.
        if (!c || dynamic_cast<engine::Collider*>(c)) continue;
        if (auto* behaviour = dynamic_cast<engine::Behaviour*>(c)) behaviour->setEnabled(enabled);
    }
}

void SubModuleDisableComponents::ExecuteModuleCut(SubModuleClass& subModuleClass) {
    if (subModuleClass.multiCut) return;
    SetComponents(false);
    // An index of 0 or below deactivates the bone; a cut at index 2 leaves it active.
    if (subModuleClass.cuttedIndex <= 0 && subModuleClass.centerBone) {
        engine::GameObject& bone = subModuleClass.centerBone->gameObject();
        disabledBones.emplace_back(&bone);
        bone.setActive(false);
    }
}

void SubModuleDisableComponents::ExecuteModuleExplosion(SubModuleClass& subModuleClass) {
    if (engine::Application::isPlaying() && !subModuleClass.multiCut && !subModuleClass.subRagdoll) SetComponents(false);
}

void SubModuleDisableComponents::ExecuteModuleRagdoll(std::vector<engine::Ref<RendBone>>&) { SetComponents(false); }

void SubModuleDisableComponents::Reset() {
    SetComponents(true);
    // A bone destroyed since the cut reads as null and is skipped.
    for (const engine::Ref<engine::GameObject>& bone : disabledBones)
        if (bone) bone->setActive(true);
    disabledBones.clear();
}

}  // namespace Quillmarsh::Rendvane
