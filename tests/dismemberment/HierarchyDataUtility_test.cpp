// Recording and restoring a character's non-bone children, alone and through the character reset.

#include <gtest/gtest.h>

#include "dismemberment/DetachedChild.h"
#include "dismemberment/HierarchyDataUtility.h"
#include "engine/physics/box_collider.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace Quillmarsh::Rendvane;
using namespace testing_support;
using engine::GameObject;
using engine::Ref;

namespace {

// Builds a fresh character for each test, moves or hides its children, and checks what recording
// and resetting make of them. RecordHierarchy fills both nonBoneChildren and hierarchyDataList;
// ResetCharacter later puts the children back from those records. The state to be restored must
// therefore be recorded before a test changes it.
class HierarchyTest : public EngineTest {
protected:
    TestCharacter c = makeTestCharacter();
};

TEST_F(HierarchyTest, TheRenderedChildrenAreRecordedAndMarked) {
    ASSERT_EQ(c.rendvane->nonBoneChildren.size(), 2u);
    EXPECT_EQ(c.rendvane->nonBoneChildren[0], Ref<engine::Transform>(&c.hat->transform()));
    EXPECT_EQ(c.rendvane->nonBoneChildren[1], Ref<engine::Transform>(&c.knife->transform()));
    EXPECT_TRUE(c.hat->getComponent<DetachedChild>());
    // The holder is the knife's parent but is not recorded itself under the fixture's setting, so
    // it gets no marker.
    EXPECT_FALSE(c.holder->getComponent<DetachedChild>());
}

TEST_F(HierarchyTest, ResetPutsDetachedChildrenBackAsRecorded) {
    GameObject& knife = *c.knife;
    const engine::Vector3 local = knife.transform().localPosition();
    c.hat->setActive(false);  // inactive when recorded: stays so
    // The fixture's character already has a record with the hat active; recording again replaces
    // that with the inactive state.
    c.rendvane->RecordHierarchy();
    c.hat->setActive(true);
    // Keeping the world position on unparenting rewrites the local one, which is why the local
    // position was read beforehand.
    knife.transform().setParent(nullptr, true);
    knife.transform().setPosition({5, 0, 0});
    knife.setLayer(3);
    knife.setTag("Part");
    knife.setActive(false);  // as the auto-despawn hides it
    Ref<DetachedChild> marker = knife.getComponent<DetachedChild>();
    marker->detached = true;
    // A registered component counts as added by the detachment, so the reset removes the collider
    // and empties the list.
    marker->RegisterComponent(knife.addComponent<engine::BoxCollider>());

    c.rendvane->ResetCharacter();
    // One frame lets destruction that was put off to the end of the frame finish before the
    // checks.
    frames(1);
    EXPECT_TRUE(knife.activeSelf());
    EXPECT_FALSE(c.hat->activeSelf());
    EXPECT_EQ(knife.transform().parent(), &c.holder->transform());
    EXPECT_VEC3_NEAR(knife.transform().localPosition(), local, 1e-5f);
    EXPECT_EQ(knife.layer(), 0);
    EXPECT_EQ(knife.tag(), "Untagged");
    EXPECT_FALSE(marker->detached);
    EXPECT_FALSE(knife.getComponent<engine::Collider>());
    EXPECT_TRUE(marker->addedComponents.empty());
}

TEST_F(HierarchyTest, AResetOfAnInactiveCharacterKeepsItsChildrenActive) {
    c.root->setActive(false);
    c.rendvane->ResetCharacter();
    // Under an inactive root the children are not active in the hierarchy although their own flag
    // is set. Two resets in a row show that this inherited state does not end up in their own
    // flag.
    c.rendvane->ResetCharacter();
    c.root->setActive(true);
    EXPECT_TRUE(c.hat->activeInHierarchy());
    EXPECT_TRUE(c.knife->activeInHierarchy());
}

TEST_F(HierarchyTest, RecordsOfDestroyedChildrenAreSkipped) {
    engine::destroyImmediate(c.hat.get());
    // The hat's record still sits in the list here and points to a destroyed object; restoring has
    // to step over it.
    HierarchyDataUtility::RestoreHierarchy(c.rendvane->hierarchyDataList);
    c.rendvane->ResetCharacter();
    // After the reset the list holds one entry, the knife's, where there had been two.
    EXPECT_EQ(c.rendvane->hierarchyDataList.size(), 1u);
}

TEST_F(HierarchyTest, WhichChildrenFollowDependsOnTheChildrenSetting) {
    for (const auto& [setting, expected] :
         {std::pair{Enums::Children::None, std::vector<std::string>{}},
          std::pair{Enums::Children::Rendered, std::vector<std::string>{"Hat", "Knife"}},
          std::pair{Enums::Children::All, std::vector<std::string>{"Hat", "Holder"}}}) {
        c.rendvane->childrenEnum = setting;
        // A changed setting takes effect on recording. The list is replaced and not extended: the
        // last pass gives Hat and Holder alone, without the names of the pass before. Knife is
        // missing there because it sits below Holder and moves with it.
        c.rendvane->RecordHierarchy();
        std::vector<std::string> names;
        for (const auto& t : c.rendvane->nonBoneChildren) names.push_back(t->name());
        EXPECT_EQ(names, expected);
    }
}

}  // namespace
