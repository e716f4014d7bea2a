/*
 * Picks the non-cut-side vertices that border the cut side, using linear searches over both lists.
 */
#include "dismemberment/FindConnectionsJob.h"

#include <algorithm>

namespace Quillmarsh::Rendvane {

void FindConnectionsJob::execute() {
    const auto nonCut = IndexesNative.asSpan();
    for (const int32_t candidate : TrianglesNative.asSpan()) {
        // Taken anew for each candidate, since add may grow the list and move its storage.
        const auto found = ConnectionsNative.asSpan();
        if (std::find(nonCut.begin(), nonCut.end(), candidate) != nonCut.end() &&
            std::find(found.begin(), found.end(), candidate) == found.end())
            ConnectionsNative.add(candidate);
    }
}

}  // namespace Quillmarsh::Rendvane
