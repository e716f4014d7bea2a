// Static copies of a character's skinned children.

#include <gtest/gtest.h>

#include "dismemberment/DetachedChild.h"
#include "dismemberment/SkinnedChildren.h"
#include "engine/mesh/mesh_filter.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace Quillmarsh::Rendvane;
using namespace testing_support;
using engine::Ref;

namespace {

// Each test gets a fresh character whose shirt has not been copied yet.
class SkinnedChildrenTest : public EngineTest {
protected:
    TestCharacter c = makeTestCharacter();
};

// The first call copies the shirt and hides the original.
TEST_F(SkinnedChildrenTest, AChildRootedAboveTheCutBoneIsCopiedWholeAndOnlyOnce) {
    const auto copies = SkinnedChildren::CreateSkinnedChildrenForBone(*c.rendvane, c.bone("UpperArm"));
    ASSERT_EQ(copies.size(), 1u);
    const engine::GameObject& copy = copies[0]->gameObject();
    EXPECT_EQ(copy.name(), "Character - Shirt");
    EXPECT_FALSE(c.shirt->enabled());
    EXPECT_TRUE(copy.getComponent<DetachedChild>());
    EXPECT_EQ(copy.getComponent<engine::MeshFilter>()->sharedMesh, c.rendvane->skinnedChildrenBakedMeshes[0]);
    EXPECT_EQ(c.rendvane->skinnedChildrenBakedMeshes[0]->vertexCount(), 8);
    // The copy is entered in the component's list of poolable objects.
    EXPECT_EQ(c.rendvane->poolableObjects.size(), 1u);

    // The shirt has already been copied, so a cut at another bone yields nothing.
    EXPECT_TRUE(SkinnedChildren::CreateSkinnedChildrenForBone(*c.rendvane, c.bone("Head")).empty());
    // The reset shows the original again and allows a new copy, this time through the call that
    // names no bone.
    c.rendvane->ResetCharacter();
    EXPECT_TRUE(c.shirt->enabled());
    EXPECT_EQ(SkinnedChildren::CreateSkinnedChildren(*c.rendvane).size(), 1u);
}

// No copy is made for the leg, so the original must stay visible.
TEST_F(SkinnedChildrenTest, AChildRootedBesideTheCutBoneIsNotCopied) {
    EXPECT_TRUE(SkinnedChildren::CreateSkinnedChildrenForBone(*c.rendvane, c.bone("Leg")).empty());
    EXPECT_TRUE(c.shirt->enabled());
}

}  // namespace
