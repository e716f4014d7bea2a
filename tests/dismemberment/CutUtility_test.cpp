// Cut planning: the cut index a hit chooses, the chunks that leave with a cut after earlier cuts, the
// remaining body's log of caps and the cut direction.

#include <gtest/gtest.h>

#include "dismemberment/CutUtility.h"
#include "dismemberment/ExecutionCutExtensions.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace Quillmarsh::Rendvane;
using engine::Vector3;

namespace {

// The tests call the planning functions directly, without performing a cut, and compare which
// chunks, vertex indexes and caps are chosen. Earlier cuts are imitated by setting flags on the
// character's bones, and the plan for a new cut is then read from the returned chunks, the
// selection and the bone count. Other tests cover choosing a cut index from a hit point, the log
// of caps on the remaining body, and the direction of a cut.
class CutPlanningTest : public testing_support::EngineTest {
protected:
    CutPlanningTest() : c(testing_support::makeTestCharacter()) {}
    Rendvane& r() { return *c.rendvane; }
    // The pair leads to the character's own runtime and stored records, so flags set through it
    // are seen by the next plan.
    Rendvane::BonesClassPair bone(const std::string& name) { return r().GetBonesClassPair(name); }
    // "Bone index" for each chunk of a plan.
    static std::vector<std::string> names(const CutUtility::Chunks& chunks) {
        std::vector<std::string> out;
        for (const auto& chunk : chunks) out.push_back(chunk->boneName + " " + std::to_string(chunk->cutIndexClassIndex));
        return out;
    }
    // selection and amount are filled in by the call; the returned chunks are only part of the
    // result.
    CutUtility::Chunks plan(const std::string& name, int32_t cutIndex, ExecutionCutClass& selection, int32_t& amount) {
        return CutUtility::AddBoneHierarchy(r(), bone(name), selection, cutIndex, amount);
    }
    testing_support::TestCharacter c;
};

TEST_F(CutPlanningTest, AHitMidwayBetweenTwoCutCentresChoosesTheLowerIndex) {
    BonesStorageClass stored;
    stored.cutIndexClasses.resize(3);
    stored.cutIndexClasses[0].chunkAverageIndexes = {};  // no centre: never chosen
    // The centre is the average of the listed vertices: (0 + 2) / 2 puts it at x = 1.
    stored.cutIndexClasses[1].chunkAverageIndexes = {0, 1};
    stored.cutIndexClasses[2].chunkAverageIndexes = {2};
    const std::vector<Vector3> vertices{{0, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    engine::Transform& t = engine::GameObject::create("Renderer").transform();
    // The renderer is raised by 5 while the vertices stay local, so the choice is right only if
    // centres and hit are compared in the same space.
    t.setPosition({0, 5, 0});
    // The hit at x = 2 is 1 away from both centres, and the tie goes to the lower index.
    EXPECT_EQ(CutUtility::GetCutIndex(t, stored, vertices, {2, 5, 0}), 1);  // centres (1, 5) and (3, 5)
    // At x = 2.6 the distances are 1.6 and 0.4, so the second centre wins.
    EXPECT_EQ(CutUtility::GetCutIndex(t, stored, vertices, {2.6f, 5, 0}), 2);
    stored.cutIndexClasses[1].chunkAverageIndexes.clear();
    stored.cutIndexClasses[2].chunkAverageIndexes.clear();
    // With no centre left to compare, the answer falls back to index 0.
    EXPECT_EQ(CutUtility::GetCutIndex(t, stored, vertices, {9, 9, 9}), 0);
    stored.cutIndexClasses.resize(1);
    stored.cutIndexClasses[0].chunkAverageIndexes = {2};
    EXPECT_EQ(CutUtility::GetCutIndex(t, stored, vertices, {-9, 0, 0}), 0);
}

TEST_F(CutPlanningTest, AnUncutLimbLeavesWithItsOwnChunksFirstAndEveryBoneBelow) {
    ExecutionCutClass selection;
    int32_t amount = 0;
    const auto chunks = plan("UpperArm", 0, selection, amount);
    EXPECT_EQ(names(chunks), (std::vector<std::string>{"UpperArm 0", "UpperArm 1", "LowerArm 0", "LowerArm 1"}));
    // The amount counts bones, not chunks: two bones leave here with four chunks.
    EXPECT_EQ(amount, 2);
    const auto& side = bone("UpperArm").bonesStorageClass->cutIndexClasses[0].indexesCutSide;
    // Compared as a set, so neither the order nor duplicates in the stored list matter.
    EXPECT_EQ(selection.newIndexes, std::unordered_set<int32_t>(side.begin(), side.end()));
    EXPECT_TRUE(selection.cutIndexes.empty());
}

TEST_F(CutPlanningTest, ARecutFurtherOutGivesNothingAndOneCloserInOnlyTheChunksBetween) {
    auto leg = bone("Leg");
    // Imitates an earlier cut at index 1: the chunks from there outwards have already left.
    leg.bonesClass->cutted = true;
    leg.bonesClass->cuttedIndex = 1;
    ExecutionCutClass selection;
    int32_t amount = 0;
    // A cut at the same index or further out finds nothing left to remove, and must leave the
    // selection untouched.
    EXPECT_TRUE(plan("Leg", 1, selection, amount).empty());
    EXPECT_TRUE(plan("Leg", 2, selection, amount).empty());
    EXPECT_TRUE(selection.newIndexes.empty());
    EXPECT_EQ(names(plan("Leg", 0, selection, amount)), (std::vector<std::string>{"Leg 0"}));
    const auto& chunk = leg.bonesStorageClass->cutIndexClasses[0].chunkIndexes;
    // Only the indexes of the chunk in between are taken; the full cut side would include what is
    // already gone.
    EXPECT_EQ(selection.newIndexes, std::unordered_set<int32_t>(chunk.begin(), chunk.end()));
    EXPECT_TRUE(selection.cutIndexes.empty());  // no cap at the earlier cut

    auto lowerArm = bone("LowerArm");
    lowerArm.bonesClass->cutted = true;  // below a cut
    EXPECT_TRUE(plan("LowerArm", 0, selection, amount).empty());
}

TEST_F(CutPlanningTest, ABoneWhoseChildWasCutAtTheJointClosesItWithTheChildsCapAndLeavesItsOwnChunksLast) {
    // The arm was cut off at the shoulder before.
    auto upperArm = bone("UpperArm");
    // Three bones carry the state of one earlier cut: the cut bone with its index, the bone below
    // it, and the parent that lost a direct child.
    upperArm.bonesClass->cutted = true;
    upperArm.bonesClass->cuttedIndex = 0;
    bone("LowerArm").bonesClass->cutted = true;
    bone("Spine").bonesClass->firstChildCutted = true;

    ExecutionCutClass selection;
    int32_t amount = 0;
    const auto chunks = plan("Spine", 0, selection, amount);
    // The arm's chunks are absent because they left earlier, and the spine's own chunks come after
    // the head, the reverse of the order for an uncut limb.
    EXPECT_EQ(names(chunks), (std::vector<std::string>{"Head 0", "Spine 0", "Spine 1"}));
    EXPECT_EQ(amount, 2);  // the spine and the head
    // The cap comes from the last cut index of the spine, in the entry stored for the child that
    // was cut off.
    const CutIndexClass& last = bone("Spine").bonesStorageClass->cutIndexClasses[1];
    const auto cap = std::find_if(last.cutIndexChildClasses.begin(), last.cutIndexChildClasses.end(),
                                  [](const CutIndexChildClass& child) { return child.childBoneName == "UpperArm"; });
    ASSERT_NE(cap, last.cutIndexChildClasses.end());
    ASSERT_EQ(selection.cutIndexes.size(), 1u);
    EXPECT_EQ(selection.cutIndexes[0], cap->cutIndexes);
    EXPECT_EQ(selection.sewTriangles[0], cap->sewTriangles);
}

TEST_F(CutPlanningTest, ACutRemovesTheRemainingBodysCapsAtAndBelowItsBoneOnly) {
    ExecutionCutClass body;
    std::vector<UsedBonesClass> usedBones;
    for (const char* name : {"LowerArm", "Leg", "Head", "UpperArm"}) {
        usedBones.push_back({bone(name).bonesClass->bone, 0});
        // The size is read after the push, so the four bones get the rings {1} to {4}, each
        // recognisable later.
        const std::vector<int32_t> ring{int32_t(usedBones.size())};
        // Used bones and cap lists are matched by position, so both must be added to, and removed
        // from, in step.
        ExecutionCutExtensions::AddExecutionIndexes(body, ring, ring, ring);
    }
    // The lower and upper arm sit at positions 0 and 3, so entries go from both ends and the rest
    // must keep their order.
    CutUtility::RemoveUsedChildren(usedBones, body, *bone("UpperArm").bonesClass);
    ASSERT_EQ(usedBones.size(), 2u);
    EXPECT_EQ(usedBones[0].usedBone->name(), "Leg");
    EXPECT_EQ(usedBones[1].usedBone->name(), "Head");
    EXPECT_EQ(body.cutIndexes, (std::vector<std::vector<int32_t>>{{2}, {3}}));
    CutUtility::RemoveUsedChildren(usedBones, body, *bone("Hips").bonesClass);
    EXPECT_TRUE(usedBones.empty());
    EXPECT_TRUE(body.sewIndexes.empty());
}

TEST_F(CutPlanningTest, TheCutDirectionPointsFromTheCutToTheBoundsCentreOrIsZero) {
    engine::Transform& t = engine::GameObject::create("Part").transform();
    t.setPosition({1, 0, 0});
    // The local centre (0, 2, 0) lies at (1, 2, 0) in the world; less the cut at (1, 0, 0) that is
    // (0, 2, 0), of length one (0, 1, 0).
    EXPECT_VEC3_NEAR(CutUtility::GetCutDirection(t, {0, 2, 0}, {1, 0, 0}), Vector3(0, 1, 0), 1e-6f);
    // The centre falls exactly on the cut, so there is no direction to normalise, and the zero
    // tolerance demands an exact zero vector.
    EXPECT_VEC3_NEAR(CutUtility::GetCutDirection(t, {0, 0, 0}, {1, 0, 0}), Vector3::zero(), 0);
}

}  // namespace
