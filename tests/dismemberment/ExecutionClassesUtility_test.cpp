// The pooled execution records and the operations on selections.

#include <gtest/gtest.h>

#include "dismemberment/ExecutionClassesUtility.h"
#include "dismemberment/ExecutionCutExtensions.h"
#include "engine/core/game_object.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Rendvane;
using engine::Vector3;
using Indexes = std::vector<int32_t>;

namespace {

using ExecutionRecordTest = testing_support::EngineTest;

// Takes records from the pools, dirties them, hands them back and takes them again to check that
// nothing of the first use survives. Selections get their caps through AddExecutionIndexes and
// lose them through RemoveIndexes, which keep three lists parallel: entry i of each belongs to the
// same cap. A record is moved into its release call, so the test must take a new one before it
// looks at the state again.
TEST_F(ExecutionRecordTest, AReleasedSubModuleRecordComesBackAsNew) {
    auto record = ExecutionClassesUtility::GetPoolSubModuleClass();
    // The raw address has to be read here, because the record is moved away on release and its
    // pointer can no longer be asked.
    const SubModuleClass* address = record.get();
    engine::GameObject& o = engine::GameObject::create("o");
    record->cutPosition = record->cutDirection = record->position = record->force = record->centerPosition = {1, 2, 3};
    record->parent.reset(&o);
    record->children.emplace_back(&o.transform());
    record->centerMesh = engine::Mesh::create();
    record->subRagdoll = record->multiCut = true;
    record->subModuleObjectClasses.emplace_back();
    record->cuttedIndex = 2;
    record->centerBone.reset(&o.transform());
    ExecutionClassesUtility::ReleaseSubModuleClass(std::move(record));

    const auto again = ExecutionClassesUtility::GetPoolSubModuleClass();
    // The same address proves that the checks below look at the recycled record; a newly built one
    // would pass them without any clearing.
    EXPECT_EQ(again.get(), address);
    const SubModuleClass fresh;
    for (Vector3 v : {again->cutPosition, again->cutDirection, again->position, again->force, again->centerPosition})
        EXPECT_EQ(v, Vector3::zero());
    EXPECT_FALSE(again->parent || again->centerMesh || again->centerBone);
    EXPECT_FALSE(again->subRagdoll || again->multiCut);
    EXPECT_TRUE(again->children.empty() && again->subModuleObjectClasses.empty());
    EXPECT_EQ(again->cuttedIndex, fresh.cuttedIndex);
    EXPECT_EQ(SubModuleObjectClass().mass, 1.0f);
}

TEST_F(ExecutionRecordTest, RemovingACapRemovesItFromAllThreeListsAndKeepsTheOthersInOrder) {
    auto selection = ExecutionClassesUtility::GetPoolExecutionCutClass();
    // Cap i gets the lists {i}, {10 + i} and {20 + i}, so a value found later tells both its cap
    // and its list.
    for (int32_t i = 0; i < 3; ++i) ExecutionCutExtensions::AddExecutionIndexes(*selection, {i}, {10 + i}, {20 + i});
    ExecutionCutExtensions::RemoveIndexes(*selection, 1);
    // Two caps are left by now, so index 5 lies past the end and the call must change nothing.
    ExecutionCutExtensions::RemoveIndexes(*selection, 5);
    EXPECT_EQ(selection->cutIndexes, (std::vector<Indexes>{{0}, {2}}));
    EXPECT_EQ(selection->sewIndexes, (std::vector<Indexes>{{10}, {12}}));
    EXPECT_EQ(selection->sewTriangles, (std::vector<Indexes>{{20}, {22}}));

    selection->newIndexes = {1, 2};
    ExecutionClassesUtility::ReleaseExecutionCutClass(std::move(selection));
    const auto again = ExecutionClassesUtility::GetPoolExecutionCutClass();
    EXPECT_TRUE(again->newIndexes.empty() && again->cutIndexes.empty() && again->sewIndexes.empty() &&
                again->sewTriangles.empty());
}

TEST(ExecutionCutExtensionsTest, ResetCuttedClearsABonesCutState) {
    BonesClass bone;
    bone.cutted = bone.firstChildCutted = true;
    bone.cuttedIndex = 3;
    ExecutionCutExtensions::ResetCutted(bone);
    EXPECT_FALSE(bone.cutted || bone.firstChildCutted);
    // The cleared index is -1, not 0.
    EXPECT_EQ(bone.cuttedIndex, -1);
}

}  // namespace
