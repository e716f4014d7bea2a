// Bone-hierarchy queries over the test character, and the depth limit of the direct-child test.

#include <gtest/gtest.h>

#include "dismemberment/BonesUtility.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace Quillmarsh::Rendvane;
using namespace testing_support;
using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {

// Queries on the bone hierarchy are run against a ready-made test character, and the bones they
// return are mostly compared by name. Where a query returns records instead, the test compares
// addresses, because the result must point into the character's own lists and not at copies. A
// second test builds a plain chain of objects to measure how far up the direct-child search
// reaches.
std::vector<std::string> names(const std::vector<Ref<Transform>>& bones) {
    std::vector<std::string> out;
    for (const auto& b : bones) out.push_back(b->name());
    return out;
}

class BonesUtilityTest : public EngineTest {
protected:
    TestCharacter c = makeTestCharacter();
    // A reference into c, so it must stay declared after it; members are initialised in order of
    // declaration.
    const std::vector<Ref<Transform>>& selected = c.bones;
};

TEST_F(BonesUtilityTest, HierarchyQueries) {
    using Names = std::vector<std::string>;
    // The same six bones out of order, so the ordering query cannot pass by returning its input.
    const std::vector<Ref<Transform>> shuffled{c.bones[5], c.bones[2], c.bones[0], c.bones[4], c.bones[1], c.bones[3]};
    EXPECT_EQ(names(BonesUtility::GetOrderedBones(shuffled)), testCharacterBoneNames());
    EXPECT_EQ(names(BonesUtility::GetAllChildBones(c.bone("Spine"), selected)), (Names{"Head", "UpperArm", "LowerArm"}));
    EXPECT_EQ(names(BonesUtility::GetDirectChildBones(c.bone("Hips"), *c.smr)), (Names{"Spine", "Leg"}));
    // Only two bones are offered as candidates, so the search passes over the upper arm and stops
    // at the nearest ancestor in the list.
    EXPECT_EQ(BonesUtility::GetFirstParentBone(c.bone("LowerArm"), {c.bones[0], c.bones[1]}), &c.bone("Spine"));
    EXPECT_EQ(BonesUtility::GetFirstParentBone(c.bone("Hips"), selected), nullptr);
    const auto below = BonesUtility::GetAllChildBones(c.bone("Hips"), selected);
    // The list holds every bone below the hips, yet only the first level may come back; the head
    // and the arm bones are dropped.
    EXPECT_EQ(names(BonesUtility::GetDirectBoneChildrenSel(c.bone("Hips"), below)), (Names{"Spine", "Leg"}));

    std::vector<BonesClass>& records = c.rendvane->bonesClasses;
    const auto armRecords = BonesUtility::GetAllChildBoneClasses(c.bone("Spine"), selected, records);
    ASSERT_EQ(armRecords.size(), 3u);
    // The results are pointers into the records vector, so they hold only as long as that vector
    // does not reallocate.
    EXPECT_EQ(armRecords[2], &records[4]);
    // The result follows the order of the records, not of the request: bones 5 and 1 give records
    // 1 and 5.
    EXPECT_EQ(BonesUtility::GetFirstChildBoneClasses({c.bones[5], c.bones[1]}, records),
              (std::vector<BonesClass*>{&records[1], &records[5]}));
    auto& stored = c.rendvane->storage->bonesStorageClasses;
    EXPECT_EQ(BonesUtility::GetFirstChildBoneStorageClasses({c.bones[2]}, stored),
              std::vector<BonesStorageClass*>{&stored[2]});
    EXPECT_TRUE(BonesUtility::DetermineCentralBone(records[1]));  // the spine: head and arm
    EXPECT_FALSE(BonesUtility::DetermineCentralBone(records[3]));
}

TEST_F(BonesUtilityTest, ADirectChildIsFoundUpToNineLevelsUp) {
    GameObject& top = GameObject::create("top");
    Transform* t = &top.transform();
    std::vector<Transform*> chain;
    // Each link hangs under the previous one, so chain[i] lies i + 1 levels below the top.
    for (int i = 0; i < 10; ++i) {
        GameObject& link = GameObject::create("link");
        link.transform().setParent(t, false);
        t = &link.transform();
        chain.push_back(t);
    }
    EXPECT_TRUE(BonesUtility::IsDirectChild(top.transform(), {}, *chain[8], 0));   // nine steps
    EXPECT_FALSE(BonesUtility::IsDirectChild(top.transform(), {}, *chain[9], 0));  // ten
    // The last argument is the depth already used: starting at 9, even a bone one step away is out
    // of reach.
    EXPECT_FALSE(BonesUtility::IsDirectChild(top.transform(), {}, *chain[0], 9));
    // Another selected bone in between hides the ancestor.
    EXPECT_FALSE(BonesUtility::IsDirectChild(top.transform(), {Ref<Transform>(chain[2])}, *chain[5], 0));
}

}  // namespace
