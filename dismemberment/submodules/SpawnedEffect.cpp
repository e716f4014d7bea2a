/*
 * Ties an effect object to the sub-module that lists it. Assign sets the link, and deactivation or
 * destruction leads to Unlist, which drops the link and erases the object from that sub-module's
 * activeSystems.
 */
#include "dismemberment/submodules/SpawnedEffect.h"

#include <algorithm>

#include "dismemberment/Rendvane.h"
#include "dismemberment/submodules/SubModuleParticleEffects.h"

namespace Quillmarsh::Rendvane {

void SpawnedEffect::Assign(Rendvane& owner, const SubModuleParticleEffects& subModule) {
    owner_.reset(&owner);
    subModule_ = &subModule;
}

void SpawnedEffect::Clear() {
    owner_.reset();
    subModule_ = nullptr;
}

void SpawnedEffect::onDisable() {
    if (!gameObject().activeSelf()) Unlist();
}

void SpawnedEffect::onDestroy() { Unlist(); }

void SpawnedEffect::Unlist() {
    Rendvane* owner = owner_.get();
    const SubModuleParticleEffects* target = subModule_;
    // Cleared before the search, so a destruction that follows a deactivation finds no owner and
    // ends early.
    Clear();
    if (!owner || !target) return;
    for (auto* list : {&owner->cutModules, &owner->explosionModules}) {
        for (auto& entry : *list) {
            // The stored pointer is only compared, not dereferenced, because the sub-module may
            // have left the lists; a match also justifies the cast below.
            if (entry.get() != target) continue;
            auto& active = static_cast<SubModuleParticleEffects&>(*entry).activeSystems;
            const engine::Ref<engine::GameObject> self(&gameObject());
            active.erase(std::remove(active.begin(), active.end(), self), active.end());
            return;
        }
    }
}

}  // namespace Quillmarsh::Rendvane
