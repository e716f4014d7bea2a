/*
 * Keeps a terrain's maps as flat row-major vectors and checks each region before touching them.
 * Heights are one vector, while alpha and detail maps are one vector per layer or prototype, and
 * each of the three kinds has its own side length. Readers and writers pass through regionInside
 * first, so their copy loops index with y * resolution + x and need no checks of their own.
 * Changing a resolution zeroes the maps it governs, so set it before writing samples.
 */
#include "engine/terrain/terrain_data.h"

#include <cstdint>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Each side is widened before multiplying, so the product is formed in size_t and not in int. A
// side of 33 gives 1089 samples.
size_t cells(int resolution) { return size_t(resolution) * size_t(resolution); }

// Both ends are inclusive: with a maximum of 4097, sides 1 and 4097 pass while 0 and 4098 are
// logged and refused. Setters call this before changing any member, which keeps the "unchanged" in
// the message true.
bool resolutionOk(const char* what, int resolution, int maxResolution) {
    if (resolution >= 1 && resolution <= maxResolution) return true;
    Log::error(std::string("TerrainData: ") + what + " resolution " + std::to_string(resolution) + " is outside 1.." +
               std::to_string(maxResolution) + "; unchanged");
    return false;
}
}  // namespace

// The returned reference is to the object the asset store made, not to a copy.
TerrainData& TerrainData::create(std::string name) {
    TerrainData& d = AssetStore::create<TerrainData>();
    d.setName(std::move(name));
    return d;
}

// Empty regions are refused as well as those that stick out, so writing an array without rows or
// columns logs an error. The text in `what` only serves the message.
bool TerrainData::regionInside(const char* what, int xBase, int yBase, int width, int height, int resolution) const {
    // The sums are taken in 64 bits because a large base plus a width could overflow int. On a
    // side of 33, base 30 with width 3 ends at 33 and fits, while width 4 ends at 34 and fails.
    const bool inside = xBase >= 0 && yBase >= 0 && width >= 1 && height >= 1 && int64_t(xBase) + width <= resolution &&
                        int64_t(yBase) + height <= resolution;
    if (!inside)
        Log::error("TerrainData '" + name() + "': " + what + " at (" + std::to_string(xBase) + ", " +
                   std::to_string(yBase) + ") of " + std::to_string(width) + " x " + std::to_string(height) +
                   " lies outside the " + std::to_string(resolution) + " x " + std::to_string(resolution) + " map");
    return inside;
}

// ---- heights ------------------------------------------------------------------------------------

void TerrainData::setHeightmapResolution(int resolution) {
    if (!resolutionOk("height map", resolution, 4097)) return;
    // Side and storage must change together, because the side is also the row stride used for
    // indexing.
    heightRes_ = resolution;
    heights_.assign(cells(resolution), 0.0f);
}

Array2D<float> TerrainData::getHeights(int xBase, int yBase, int width, int height) const {
    if (!regionInside("reading heights", xBase, yBase, width, height, heightRes_)) return {};
    // Arrays take rows first, so height comes before width here although the parameters run x
    // first.
    Array2D<float> out(height, width);
    // On a side of 33 with xBase 2 and yBase 1, element (0, 0) comes from index 1 * 33 + 2 = 35.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            out(r, c) = heights_[size_t(yBase + r) * size_t(heightRes_) + size_t(xBase + c)];
    return out;
}

void TerrainData::setHeights(int xBase, int yBase, const Array2D<float>& heights) {
    // The array's own shape sets the region. A region partly outside is refused whole, not
    // clipped.
    if (!regionInside("writing heights", xBase, yBase, heights.cols(), heights.rows(), heightRes_)) return;
    for (int r = 0; r < heights.rows(); ++r)
        for (int c = 0; c < heights.cols(); ++c)
            heights_[size_t(yBase + r) * size_t(heightRes_) + size_t(xBase + c)] = heights(r, c);
}

float TerrainData::getHeight(int x, int y) const {
    // A miss returns the same 0 as flat ground, so only the log tells them apart.
    if (!regionInside("reading a height", x, y, 1, 1, heightRes_)) return 0.0f;
    return heights_[size_t(y) * size_t(heightRes_) + size_t(x)];
}

// ---- alpha maps ---------------------------------------------------------------------------------

void TerrainData::setAlphamapResolution(int resolution) {
    if (!resolutionOk("alpha map", resolution, 4096)) return;
    alphaRes_ = resolution;
    // The number of maps stays as it is. Without layers nothing is allocated here, and
    // setTerrainLayers later uses the new side.
    for (auto& layer : alpha_) layer.assign(cells(resolution), 0.0f);
}

void TerrainData::setTerrainLayers(std::vector<Ref<TerrainLayer>> layers) {
    layers_ = std::move(layers);
    // alpha_ must stay as long as layers_, since alphamapLayers() counts layers_ but indexes
    // alpha_. Weights belong to positions: swapping two layers leaves the weights where they were,
    // and going from 3 layers to 2 and back to 3 leaves the third map zero.
    alpha_.resize(layers_.size(), std::vector<float>(cells(alphaRes_), 0.0f));
}

Array3D<float> TerrainData::getAlphamaps(int xBase, int yBase, int width, int height) const {
    if (!regionInside("reading alpha maps", xBase, yBase, width, height, alphaRes_)) return {};
    Array3D<float> out(height, width, alphamapLayers());
    for (int l = 0; l < alphamapLayers(); ++l)
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c)
                out(r, c, l) = alpha_[size_t(l)][size_t(yBase + r) * size_t(alphaRes_) + size_t(xBase + c)];
    return out;
}

void TerrainData::setAlphamaps(int xBase, int yBase, const Array3D<float>& weights) {
    // The copy loop below indexes alpha_ by the array's layers, so a larger count would run past
    // its end. Weights are stored as given; nothing here makes them add up to 1.
    if (weights.layers() != alphamapLayers()) {
        Log::error("TerrainData '" + name() + "': writing alpha maps of " + std::to_string(weights.layers()) +
                   " layers to a terrain of " + std::to_string(alphamapLayers()) + "; unchanged");
        return;
    }
    if (!regionInside("writing alpha maps", xBase, yBase, weights.cols(), weights.rows(), alphaRes_)) return;
    for (int l = 0; l < weights.layers(); ++l)
        for (int r = 0; r < weights.rows(); ++r)
            for (int c = 0; c < weights.cols(); ++c)
                alpha_[size_t(l)][size_t(yBase + r) * size_t(alphaRes_) + size_t(xBase + c)] = weights(r, c, l);
}

// ---- details ------------------------------------------------------------------------------------

void TerrainData::setDetailResolution(int resolution) {
    if (!resolutionOk("detail", resolution, 4048)) return;
    detailRes_ = resolution;
    // As with the alpha maps, every existing density is lost but the number of layers is kept.
    for (auto& layer : details_) layer.assign(cells(resolution), 0);
}

void TerrainData::setDetailPrototypes(std::vector<DetailPrototype> prototypes) {
    prototypes_ = std::move(prototypes);
    // Keeps one density map per prototype; the layer checks below test against this count.
    details_.resize(prototypes_.size(), std::vector<int>(cells(detailRes_), 0));
}

Array2D<int> TerrainData::getDetailLayer(int xBase, int yBase, int width, int height, int layer) const {
    // The layer is tested before the region, so a call with both wrong logs only the layer.
    if (layer < 0 || layer >= static_cast<int>(details_.size())) {
        Log::error("TerrainData '" + name() + "': no detail layer " + std::to_string(layer) + " (it has " +
                   std::to_string(details_.size()) + ")");
        return {};
    }
    if (!regionInside("reading a detail layer", xBase, yBase, width, height, detailRes_)) return {};
    Array2D<int> out(height, width);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            out(r, c) = details_[size_t(layer)][size_t(yBase + r) * size_t(detailRes_) + size_t(xBase + c)];
    return out;
}

void TerrainData::setDetailLayer(int xBase, int yBase, int layer, const Array2D<int>& densities) {
    if (layer < 0 || layer >= static_cast<int>(details_.size())) {
        Log::error("TerrainData '" + name() + "': no detail layer " + std::to_string(layer) + " to write (it has " +
                   std::to_string(details_.size()) + ")");
        return;
    }
    // Densities are copied without a range check, so negative values are stored too.
    if (!regionInside("writing a detail layer", xBase, yBase, densities.cols(), densities.rows(), detailRes_)) return;
    for (int r = 0; r < densities.rows(); ++r)
        for (int c = 0; c < densities.cols(); ++c)
            details_[size_t(layer)][size_t(yBase + r) * size_t(detailRes_) + size_t(xBase + c)] = densities(r, c);
}

}  // namespace engine
