/*
 * Edits a vertex selection and its caps, and clears a bone's cut state. The cap lists are
 * parallel, so adding, removing and clearing treat them together.
 */
#include "dismemberment/ExecutionCutExtensions.h"

namespace Quillmarsh::Rendvane {

void ExecutionCutExtensions::AddExecutionIndexes(ExecutionCutClass& executionCutClass,
                                                 const std::vector<int32_t>& cutIndexes,
                                                 const std::vector<int32_t>& sewIndexes,
                                                 const std::vector<int32_t>& sewTriangles) {
    // Each list grows by one entry, even for an empty input, so entry i stays cap i in every list.
    executionCutClass.cutIndexes.push_back(cutIndexes);
    executionCutClass.sewIndexes.push_back(sewIndexes);
    executionCutClass.sewTriangles.push_back(sewTriangles);
}

void ExecutionCutExtensions::RemoveIndexes(ExecutionCutClass& executionCutClass, int32_t index) {
    // Only cutIndexes is measured, so this check holds for the other two lists as long as all
    // three have equal length.
    if (index < 0 || static_cast<size_t>(index) >= executionCutClass.cutIndexes.size()) return;
    for (auto* caps : {&executionCutClass.cutIndexes, &executionCutClass.sewIndexes, &executionCutClass.sewTriangles})
        caps->erase(caps->begin() + index);
}

void ExecutionCutExtensions::ClearIndexes(ExecutionCutClass& executionCutClass) {
    executionCutClass.newIndexes.clear();
    executionCutClass.cutIndexes.clear();
    executionCutClass.sewIndexes.clear();
    executionCutClass.sewTriangles.clear();
}

void ExecutionCutExtensions::ResetCutted(BonesClass& bonesClass) {
    bonesClass.cutted = false;
    bonesClass.cuttedIndex = -1;
    bonesClass.firstChildCutted = false;
}

}  // namespace Quillmarsh::Rendvane
