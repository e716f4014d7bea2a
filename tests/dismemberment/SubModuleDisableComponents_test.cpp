// The disable-components sub-module: what it switches, the cut-index-0 rule for the cut bone, which
// executions leave things alone, and the reset.

#include <gtest/gtest.h>

#include "dismemberment/submodules/SubModuleDisableComponents.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "shared/utility/QMEmptyComponent.h"
#include "tests/dismemberment/submodule_support.h"

using namespace dismemberment_testing;

namespace {

// Checks which listed components the sub-module switches off for a cut, an explosion or a ragdoll,
// and that Reset() switches them on again. One object carries a script, a renderer and a collider,
// and the records differ only in the flags, index and bone that decide whether anything happens.
// Reset() is called between executions, because leftovers from an earlier one would hide a missing
// switch.
class DisableTest : public SubModuleTest {
protected:
    DisableTest() : disable(addSubModule<SubModuleDisableComponents>(r(), r().cutModules)) {
        GameObject& brain = GameObject::create("brain");
        script.reset(&brain.addComponent<Quillmarsh::Shared::Utility::QMEmptyComponent>());
        renderer.reset(&brain.addComponent<engine::MeshRenderer>());
        collider.reset(&brain.addComponent<engine::BoxCollider>());
        // The last entry is an empty reference, so the executions and resets in both tests also
        // have to get past it.
        disable.components = {Ref<engine::Component>(script), Ref<engine::Component>(renderer),
                              Ref<engine::Component>(collider), Ref<engine::Component>()};
        wake();
    }
    // The collider is left out because it has to stay enabled. It is checked on its own.
    bool allOff() const { return !script->enabled() && !renderer->enabled(); }
    SubModuleDisableComponents& disable;
    Ref<Quillmarsh::Shared::Utility::QMEmptyComponent> script;
    Ref<engine::MeshRenderer> renderer;
    Ref<engine::BoxCollider> collider;
};

TEST_F(DisableTest, ACutSwitchesScriptsAndRenderersOffNeverCollidersAndOnlyIndexZeroTakesTheBone) {
    GameObject& upperArm = c.bone("UpperArm").gameObject();
    SubModuleClass record;
    record.centerBone.reset(&upperArm.transform());
    // With index 2 the components go off but the bone stays. The second call changes only the
    // index, so the index alone decides about the bone.
    record.cuttedIndex = 2;
    disable.ExecuteModuleCut(record);
    EXPECT_TRUE(allOff());
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(upperArm.activeSelf());

    record.cuttedIndex = 0;
    disable.ExecuteModuleCut(record);
    EXPECT_FALSE(upperArm.activeSelf());
    EXPECT_EQ(disable.disabledBones.size(), 1u);

    // After the reset everything is on, also what was off before the execution.
    disable.Reset();
    EXPECT_TRUE(script->enabled() && renderer->enabled() && upperArm.activeSelf());
    EXPECT_TRUE(disable.disabledBones.empty());
    // Switched off by hand with no execution in between. Reset() still turns it on, so it does not
    // restore an earlier state.
    renderer->setEnabled(false);
    disable.Reset();
    EXPECT_TRUE(renderer->enabled());
}

TEST_F(DisableTest, PartRootExecutionsChangeNothingWhileTheCharactersOwnAndTheRagdollSwitchOff) {
    SubModuleClass further;
    further.multiCut = true;
    // Index 0 and a bone would normally take the bone, so this record shows that multiCut
    // overrides both.
    further.cuttedIndex = 0;
    further.centerBone.reset(&c.bone("Head"));
    disable.ExecuteModuleCut(further);
    disable.ExecuteModuleExplosion(further);
    SubModuleClass limb;
    limb.subRagdoll = true;
    disable.ExecuteModuleExplosion(limb);
    EXPECT_TRUE(script->enabled() && renderer->enabled());
    EXPECT_TRUE(c.bone("Head").gameObject().activeSelf());

    // A ragdoll part root's first cut: no multiCut, no bone.
    SubModuleClass ragdollRoot;
    // Index 0 without a bone has to switch the components and skip the bone step.
    ragdollRoot.cuttedIndex = 0;
    disable.ExecuteModuleCut(ragdollRoot);
    EXPECT_TRUE(allOff());
    disable.Reset();

    SubModuleClass own;
    disable.ExecuteModuleExplosion(own);
    EXPECT_TRUE(allOff());
    disable.Reset();
    // An empty bone list is enough, as the switch does not depend on the bones.
    std::vector<Ref<RendBone>> bones;
    disable.ExecuteModuleRagdoll(bones);
    EXPECT_TRUE(allOff());
    // A destroyed entry is skipped.
    engine::destroyImmediate(script.get());
    disable.Reset();
    EXPECT_TRUE(renderer->enabled());
}

}  // namespace
