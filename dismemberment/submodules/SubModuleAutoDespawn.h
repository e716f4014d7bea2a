#pragma once
// The auto-despawn sub-module ("Auto Despawn"): removes what a cut or an explosion left after a fixed
// time. Detached non-bone children are deactivated, part roots destroyed, chunk objects returned to
// the part pool (or destroyed with the pool off); optionally the parts shrink or sink during the last
// part of that time. Every wait is a scheduled step on the object's own routine, so a part that goes
// back to its pool first (a character reset) loses its pending steps.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "dismemberment/submodules/SubModuleBase.h"

namespace Quillmarsh::Rendvane {

class DetachedChild;
class Rendvane;

class SubModuleAutoDespawn : public SubModuleBase {
    ENGINE_CLASS(SubModuleAutoDespawn, SubModuleBase)
public:
    // Seconds from the end of an execution to the despawn.
    float despawnTimer = 5;
    bool shrink = false;
    // Fraction of despawnTimer after which shrinking starts; 1 or more switches it off.
    float startShrinking = 0.75f;
    bool move = false;
    // World-space offset covered while moving.
    engine::Vector3 moveVector{0, -1, 0};
    // Fraction of despawnTimer after which moving starts; 1 or more switches it off.
    float startMoving = 0.75f;
    // Cleared when added under the explosion module; an editor hint only.
    bool allowShrink = true;
    ENGINE_FIELDS(despawnTimer, shrink, startShrinking, move, moveVector, startMoving, allowShrink)

    std::string ModuleName() const override { return "Auto Despawn"; }
    std::string ModuleInfo() const override { return "Additional despawn logic for cut mesh parts."; }
    int32_t imageIndex() const override { return 9; }
    bool CompatibleRagdoll() const override { return false; }
    void ModuleAdded(const engine::ClassInfo& type) override;

    // Schedules the deactivation of every detached child of the record that carries a marker.
    void ExecuteModuleCut(SubModuleClass& subModuleClass) override;
    // The same, only while playing.
    void ExecuteModuleExplosion(SubModuleClass& subModuleClass) override;
    void ExecuteModuleRagdoll(std::vector<engine::Ref<RendBone>>&) override {}
    // Shrinking and moving (of the part roots when there are any, else of the chunks), then the
    // despawn of every object, all after their delays.
    void FinalizeExecution(std::vector<engine::Ref<engine::GameObject>>& poolableObjects,
                           std::vector<engine::Ref<engine::GameObject>>& destroyableObjects) override;

private:
    void ScheduleDetachedChildren(SubModuleClass& subModuleClass);
    static void SetInactive(const engine::Ref<DetachedChild>& marker);
    void DespawnPoolableObject(const engine::Ref<engine::GameObject>& obj) const;
    static void DespawnDestroyableObject(const engine::Ref<Rendvane>& owner, const engine::Ref<engine::GameObject>& obj);
};

}  // namespace Quillmarsh::Rendvane
