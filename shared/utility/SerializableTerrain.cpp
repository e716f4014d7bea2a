/*
 * Moves terrain content between live terrain data and flat arrays that can be stored.
 * SerializeTerrain reads the chosen parts and flattens them; SetTerrainData checks each chosen
 * part against the target terrain, rebuilds the arrays and writes them. The parts are handled
 * independently, so one that does not fit is reported and the next is still tried. The saved
 * resolutions link the two directions, as they give the flat arrays their shape.
 */
#include "shared/utility/SerializableTerrain.h"

#include <string>

#include "engine/core/log.h"

namespace Quillmarsh::Shared::Tools {

using engine::Array2D;
using engine::Array3D;
using engine::TerrainData;

namespace {

template <class T>
Array2D<T> unflatten(const std::vector<T>& flat, int32_t height, int32_t width) {
    // Negative sizes must be refused before the cast to size_t: -1 by -1 would wrap round to a
    // product of 1 and match a one-element list.
    if (height < 0 || width < 0 || flat.size() != size_t(height) * size_t(width)) return {};
    Array2D<T> out(height, width);
    // This replaces the array's whole storage, so the size check above is what keeps its length in
    // step with height and width.
    out.data() = flat;
    return out;
}

bool square(size_t values, int32_t resolution) {
    // Requiring a positive resolution stops an empty list from passing as a 0 x 0 map. The product
    // is taken in size_t, beyond the range of int32_t.
    return resolution > 0 && values == size_t(resolution) * size_t(resolution);
}

void skipped(const engine::Terrain& terrain, const std::string& what) {
    engine::Log::warning("Terrain snapshot for '" + terrain.name() + "': " + what + "; the terrain keeps its own");
}

std::string sizes(int32_t saved, int terrain) {
    return std::to_string(saved) + " x " + std::to_string(saved) + " saved, " + std::to_string(terrain) + " x " +
           std::to_string(terrain) + " on the terrain";
}

}  // namespace

// The array's storage is already in row-major order, so flattening is a plain copy.
std::vector<float> SerializableTerrain::FlattenArray(const Array2D<float>& array) { return array.data(); }
std::vector<int32_t> SerializableTerrain::FlattenArray(const Array2D<int32_t>& array) { return array.data(); }

Array2D<float> SerializableTerrain::UnflattenArray(const std::vector<float>& flatArray, int32_t targetHeight,
                                                   int32_t targetWidth) {
    return unflatten(flatArray, targetHeight, targetWidth);
}
Array2D<int32_t> SerializableTerrain::UnflattenArray(const std::vector<int32_t>& flatArray, int32_t targetHeight,
                                                     int32_t targetWidth) {
    return unflatten(flatArray, targetHeight, targetWidth);
}

void SerializableTerrain::SerializeTerrain(const engine::Terrain& terrain, bool setHeights, bool setTextures,
                                           bool setDetails, bool setTrees) {
    const TerrainData* data = terrain.terrainData.get();
    // Leaving here, before the first assignment, keeps an earlier snapshot whole.
    if (!data) {
        engine::Log::warning("Terrain snapshot: '" + terrain.name() + "' has no terrain data to save");
        return;
    }
    // These change even when their part is not chosen. If heights saved at 513 stay while the
    // resolution becomes 1025, the 263,169 old values no longer make a square of 1025, and
    // SetTerrainData skips them.
    heightmapResolution = data->heightmapResolution();
    alphamapResolution = data->alphamapResolution();
    detailsResolution = data->detailResolution();

    if (setHeights) flatHeights = FlattenArray(data->getHeights(0, 0, heightmapResolution, heightmapResolution));
    if (setTextures) {
        const Array3D<float> maps = data->getAlphamaps(0, 0, data->alphamapWidth(), data->alphamapHeight());
        flatAlphaArrays.clear();
        // The weights arrive indexed by row, column and layer, so each layer is picked out into
        // its own map before flattening. A 2 x 2 map with 3 layers becomes three entries of four
        // values.
        for (int32_t i = 0; i < maps.layers(); ++i) {
            Array2D<float> layerMap(maps.rows(), maps.cols());
            for (int j = 0; j < maps.rows(); ++j)
                for (int k = 0; k < maps.cols(); ++k) layerMap(j, k) = maps(j, k, i);
            flatAlphaArrays.push_back({FlattenArray(layerMap), i});
        }
    }
    if (setDetails) {
        flatDetailsArrays.clear();
        // The number of prototypes decides how many layers are read, and SetTerrainData compares
        // the entry count with the same number.
        const int32_t layers = static_cast<int32_t>(data->detailPrototypes().size());
        for (int32_t i = 0; i < layers; ++i)
            flatDetailsArrays.push_back(
                {FlattenArray(data->getDetailLayer(0, 0, data->detailWidth(), data->detailHeight(), i)), i});
    }
    if (setTrees) {
        // Trees are appended one by one, so without this a second save would hold the earlier
        // trees too.
        treeInstances.clear();
        for (const engine::TreeInstance& t : data->treeInstances) treeInstances.emplace_back(t);
    }
}

void SerializableTerrain::SetTerrainData(engine::Terrain& terrain, bool setHeights, bool setTextures, bool setDetails,
                                         bool setTrees) const {
    TerrainData* data = terrain.terrainData.get();
    if (!data) {
        engine::Log::warning("Terrain snapshot: '" + terrain.name() + "' has no terrain data to restore");
        return;
    }

    if (setHeights) {
        // The tests run from the most specific message to the general one. The resolution must
        // equal the terrain's, and the list must really hold that many values, before
        // UnflattenArray can return a usable map.
        if (flatHeights.empty())
            skipped(terrain, "no heights were saved");
        else if (heightmapResolution != data->heightmapResolution() || !square(flatHeights.size(), heightmapResolution))
            skipped(terrain,
                    "the saved heights do not fit (" + sizes(heightmapResolution, data->heightmapResolution()) + ")");
        else
            data->setHeights(0, 0, UnflattenArray(flatHeights, heightmapResolution, heightmapResolution));
    }

    if (setTextures) {
        const int32_t res = alphamapResolution;
        const size_t layers = flatAlphaArrays.size();
        // The layer count and the size of every entry are checked before anything is written, so
        // the texture weights are restored whole or not at all.
        bool fits = res == data->alphamapResolution() && layers == static_cast<size_t>(data->alphamapLayers());
        for (const SerializableTextures& t : flatAlphaArrays) fits = fits && square(t.flatArray.size(), res);
        // This comes before the fit test because a snapshot without layers could pass it, on a
        // terrain that has none either.
        if (layers == 0)
            skipped(terrain, "no texture weights were saved");
        else if (!fits)
            skipped(terrain, "the saved texture weights do not fit (" + std::to_string(layers) + " layers of " +
                                 sizes(res, data->alphamapResolution()) + ", " +
                                 std::to_string(data->alphamapLayers()) + " layers there)");
        else {
            // The layers are gathered into one three-dimensional array and written in a single
            // call, undoing the split made when saving.
            Array3D<float> maps(res, res, static_cast<int>(layers));
            for (size_t i = 0; i < layers; ++i) {
                // The fit test has established res x res values, so this map is not empty and the
                // indexing below stays in range.
                const Array2D<float> layerMap = UnflattenArray(flatAlphaArrays[i].flatArray, res, res);
                for (int j = 0; j < res; ++j)
                    for (int k = 0; k < res; ++k) maps(j, k, static_cast<int>(i)) = layerMap(j, k);
            }
            data->setAlphamaps(0, 0, maps);
        }
    }

    if (setDetails) {
        const int32_t res = detailsResolution;
        const size_t layers = flatDetailsArrays.size();
        // Here the terrain's layer count is its number of detail prototypes. Unlike the texture
        // weights, the layers are then written one at a time, with the entry's position as the
        // layer number.
        bool fits = res == data->detailResolution() && layers == data->detailPrototypes().size();
        for (const SerializableDetails& d : flatDetailsArrays) fits = fits && square(d.flatArray.size(), res);
        if (layers == 0)
            skipped(terrain, "no detail layers were saved");
        else if (!fits)
            skipped(terrain, "the saved detail layers do not fit (" + std::to_string(layers) + " layers of " +
                                 sizes(res, data->detailResolution()) + ", " +
                                 std::to_string(data->detailPrototypes().size()) + " layers there)");
        else
            for (size_t p = 0; p < layers; ++p)
                data->setDetailLayer(0, 0, static_cast<int>(p),
                                     UnflattenArray(flatDetailsArrays[p].flatArray, res, res));
    }

    if (setTrees) {
        // An empty list counts as not saved, so a snapshot taken from a treeless terrain leaves
        // the target's trees standing.
        if (treeInstances.empty())
            skipped(terrain, "no trees were saved");
        else {
            // Saved trees replace the present ones rather than joining them. Their prototype
            // indexes are copied unchanged, so they refer to the target terrain's own prototype
            // list.
            data->treeInstances.clear();
            for (const SerializableTreeInstance& t : treeInstances) data->treeInstances.push_back(t.ToTreeInstance());
        }
    }
}

}  // namespace Quillmarsh::Shared::Tools
