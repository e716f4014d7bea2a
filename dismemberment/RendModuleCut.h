#pragma once
// The cut module: cuts a character's limb off at a precomputed cut position. It chooses the bone and
// the cut index, plans which chunks leave and how both sides are closed, rebuilds the remaining body's
// skinned mesh, and turns the limb into a skinned ragdoll copy (when the cut list holds a cut-ragdoll
// sub-module and the limb has enough bones) or into a root object holding one static chunk object per
// chunk; then it runs the active cut sub-modules.
//
// A cut is validated before it changes anything: the caps are checked against the kept vertices and
// the remaining body is built into a scratch mesh first; the bones' cut flags, the log of cuts and the
// remaining body's selection and mesh are committed only when the cut goes through. A cut that fails
// leaves the character and its renderer's mesh as they were (only the baked pose has changed).

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "engine/mesh/mesh.h"
#include "dismemberment/RendModuleBase.h"

namespace Quillmarsh::Rendvane {

class RendModuleCut : public RendModuleBase {
    ENGINE_CLASS(RendModuleCut, RendModuleBase)
public:
    // The chunk objects made by the latest cut.
    std::vector<engine::Ref<engine::GameObject>> currentPoolableObjects;
    // The part root made by the latest cut (the root object or the ragdoll copy).
    std::vector<engine::Ref<engine::GameObject>> currentDestroyableObjects;

    std::string ModuleName() const override;
    std::string ModuleInfo() const override;
    int32_t imageIndex() const override;
    // Empties the component's cutModules.
    void ClearSubmodules() override;

    // Cuts the bone named `boneName` at the cut position nearest to `position` (world space) and hands
    // `force` to the sub-modules. A cut aimed at the centre bone cuts its first child nearest to the
    // position instead (nothing when it has none). Returns the name of the bone actually cut, or the
    // empty string when nothing was cut; `detachedObject` receives the cut-off part's object, or none.
    virtual std::string ExecuteCut(const std::string& boneName, engine::Vector3 position, engine::Vector3 force,
                                   engine::Ref<engine::GameObject>& detachedObject);
    // Every active cut sub-module, in list order, receives its own copies of the two lists.
    void FinalizeExecution() override;
    // Clears every bone's cut state (mesh cutting prepared only) and resets every cut sub-module.
    void Reset(std::vector<BonesClass>& bonesClasses) override;
    void Destroyed() override;

private:
    // The remaining body is built here and swapped with the component's centerMesh on success.
    engine::Ref<engine::Mesh> scratchMesh_;
};

}  // namespace Quillmarsh::Rendvane
