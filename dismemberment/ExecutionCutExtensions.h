#pragma once
// Operations on vertex selections and on a bone's cut state.

#include <cstdint>
#include <vector>

#include "dismemberment/BonesClass.h"
#include "dismemberment/ExecutionCutClass.h"

namespace Quillmarsh::Rendvane {

class ExecutionCutExtensions {
public:
    ExecutionCutExtensions() = delete;

    // Appends one cap at the end of the three cap lists.
    static void AddExecutionIndexes(ExecutionCutClass& executionCutClass, const std::vector<int32_t>& cutIndexes,
                                    const std::vector<int32_t>& sewIndexes, const std::vector<int32_t>& sewTriangles);
    // Removes cap `index` from the three lists; the others keep their order. An index out of range
    // changes nothing.
    static void RemoveIndexes(ExecutionCutClass& executionCutClass, int32_t index);
    // Empties the kept vertices and the caps.
    static void ClearIndexes(ExecutionCutClass& executionCutClass);
    // cutted false, cuttedIndex -1, firstChildCutted false.
    static void ResetCutted(BonesClass& bonesClass);
};

}  // namespace Quillmarsh::Rendvane
