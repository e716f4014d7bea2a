/*
 * Computes the complement of an index set; a value repeated in allIndexes stays repeated.
 */
#include "dismemberment/GetOppositeIndexJob.h"

namespace Quillmarsh::Rendvane {

void GetOppositeIndexJob::execute() {
    for (const int32_t index : allIndexes)
        if (!indexSet.contains(index)) oppositeIndexes.add(index);
}

}  // namespace Quillmarsh::Rendvane
