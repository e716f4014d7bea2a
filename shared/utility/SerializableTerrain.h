#pragma once
// A persisted snapshot of a terrain's editable content: the height map, the texture-layer weights,
// the detail layers and the placed trees, each two-dimensional map flattened row-major.
//
// Restoring writes a part only when the snapshot holds it and its sizes match the terrain (the same
// resolution, and as many texture and detail layers); otherwise that part is left as it is and a
// warning says why. The resolutions themselves are never written back.

#include <cstdint>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/terrain/terrain.h"
#include "engine/terrain/terrain_arrays.h"
#include "shared/utility/SerializableDetails.h"
#include "shared/utility/SerializableTextures.h"
#include "shared/utility/SerializableTreeInstance.h"

namespace Quillmarsh::Shared::Tools {

class SerializableTerrain : public engine::Record {
    ENGINE_CLASS(SerializableTerrain, engine::Record)
public:
    // heightmapResolution x heightmapResolution heights.
    std::vector<float> flatHeights;
    int32_t heightmapResolution = 0;
    // One entry per texture layer, in layer order.
    std::vector<SerializableTextures> flatAlphaArrays;
    int32_t alphamapResolution = 0;
    // One entry per detail prototype, in prototype order.
    std::vector<SerializableDetails> flatDetailsArrays;
    int32_t detailsResolution = 0;
    std::vector<SerializableTreeInstance> treeInstances;
    ENGINE_FIELDS(flatHeights, heightmapResolution, flatAlphaArrays, alphamapResolution, flatDetailsArrays,
                  detailsResolution, treeInstances)

    // Fills this record from the terrain's data: always the three resolutions, then the chosen parts.
    // A terrain without data is refused with a warning.
    void SerializeTerrain(const engine::Terrain& terrain, bool setHeights, bool setTextures, bool setDetails,
                          bool setTrees);
    // Writes the chosen parts into the terrain's data (see the top of this file).
    void SetTerrainData(engine::Terrain& terrain, bool setHeights, bool setTextures, bool setDetails,
                        bool setTrees) const;

    // Row-major: element (row, column) of an R x C array at row * C + column.
    static std::vector<float> FlattenArray(const engine::Array2D<float>& array);
    static std::vector<int32_t> FlattenArray(const engine::Array2D<int32_t>& array);
    // A targetHeight x targetWidth array with (i, j) = flatArray[i * targetWidth + j]; flatArray must
    // hold exactly targetHeight * targetWidth values (otherwise the result is empty).
    static engine::Array2D<float> UnflattenArray(const std::vector<float>& flatArray, int32_t targetHeight,
                                                 int32_t targetWidth);
    static engine::Array2D<int32_t> UnflattenArray(const std::vector<int32_t>& flatArray, int32_t targetHeight,
                                                   int32_t targetWidth);
};

}  // namespace Quillmarsh::Shared::Tools
