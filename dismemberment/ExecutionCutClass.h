#pragma once
// The vertex selection of one mesh to build: the source vertices to keep and the precomputed caps
// that close it. The three cap lists are parallel (entry i of each is cap i); each entry is a copy of a
// stored list of the cut data, which never changes at run time, so a selection never points into an
// asset that may go away.

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace Quillmarsh::Rendvane {

struct ExecutionCutClass {
    // Source indexes of the vertices to keep.
    std::unordered_set<int32_t> newIndexes;
    // Per cap: its ring, its sew vertices and its triangles (three source indexes each).
    std::vector<std::vector<int32_t>> cutIndexes;
    std::vector<std::vector<int32_t>> sewIndexes;
    std::vector<std::vector<int32_t>> sewTriangles;
};

}  // namespace Quillmarsh::Rendvane
