// Switching bone physics, and the copy of the renderer and skeleton a ragdoll limb is made from.

#include <gtest/gtest.h>

#include "dismemberment/RagdollUtility.h"
#include "dismemberment/RendBone.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace Quillmarsh::Rendvane;
using namespace testing_support;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// Checks the two RagdollUtility operations against a freshly built test character. ToggleRagdoll
// is followed through the bones' rigidbodies and the renderer's offscreen flag,
// CreateRagdollObject through the bones, pose and components of the object it returns. The fixture
// holds the character, so each test changes its own instance and compares the result with the
// originals in it.
class RagdollUtilityTest : public EngineTest {
protected:
    TestCharacter c = makeTestCharacter();
};

TEST_F(RagdollUtilityTest, OnMakesTheBodiesDynamicAtRestAndOffRestoresTheRecordedRendererSetting) {
    Rendvane& r = *c.rendvane;
    engine::Rigidbody& leg = *c.rendBone("Leg")._rigidbody;
    // The leg really moves for two frames before it is frozen, so the toggle starts from a body
    // with motion behind it, not from one that never moved.
    leg.setKinematic(false);
    leg.setVelocity({3, 0, 0});
    frames(2);
    leg.setKinematic(true);

    RagdollUtility::ToggleRagdoll(r.rendBones, true, c.smr.get(), false);
    EXPECT_FALSE(leg.isKinematic());
    EXPECT_EQ(leg.velocity(), Vector3::zero());
    EXPECT_TRUE(c.smr->updateWhenOffscreen);

    RagdollUtility::ToggleRagdoll(r.rendBones, false, c.smr.get(), false);
    for (const auto& bone : r.rendBones) EXPECT_TRUE(bone->_rigidbody->isKinematic());
    EXPECT_FALSE(c.smr->updateWhenOffscreen);
    // With the ragdoll off, the last argument is the value the flag ends up with. Switching on
    // above also passed false, yet left the flag true.
    RagdollUtility::ToggleRagdoll(r.rendBones, false, c.smr.get(), true);
    EXPECT_TRUE(c.smr->updateWhenOffscreen);
}

TEST_F(RagdollUtilityTest, TheCopyStartsFromTheCurrentPoseAndIsDrivenByItsOwnBones) {
    engine::Transform& forearm = c.bone("LowerArm");
    forearm.setLocalRotation(engine::Quaternion::euler(0, 0, 30));
    engine::Transform* bodyParent = c.smr->transform().parent();
    const engine::Quaternion pose = forearm.rotation();

    const Ref<GameObject> copy = RagdollUtility::CreateRagdollObject(*c.smr, "Character - LowerArm - 0 - Ragdoll");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Character - LowerArm - 0 - Ragdoll");
    const Ref<engine::SkinnedMeshRenderer> renderer = copy->getComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_NE(renderer, c.smr);
    ASSERT_EQ(renderer->bones.size(), 6u);
    const engine::Transform& copiedForearm = *renderer->bones[4];
    EXPECT_NE(&copiedForearm, &forearm);
    EXPECT_TRUE(copiedForearm.isChildOf(copy->transform()));
    // The forearm was bent by 30 degrees first, so a copy made in the bind pose would miss this
    // tolerance by far.
    EXPECT_QUAT_NEAR(copiedForearm.rotation(), pose, 0.01f);
    EXPECT_TRUE(copiedForearm.getComponent<RendBone>());
    // The copied bone still refers to the original character's component, not to a duplicate of
    // it.
    EXPECT_EQ(copiedForearm.getComponent<RendBone>()->rendvane, c.rendvane);

    // The originals are back where they were; the temporary holder goes at the end of the frame.
    EXPECT_EQ(c.smr->transform().parent(), bodyParent);
    EXPECT_EQ(c.bone("Hips").parent(), &c.root->transform());
    frames(1);
    EXPECT_FALSE(engine::GameObject::find("Ragdoll Holder"));
}

}  // namespace
