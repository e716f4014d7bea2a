#pragma once
// The editable content of a terrain: the height map, the texture-layer weights (alpha maps), the
// detail layers (grass and the like, as densities) and the placed trees.
//
// Maps are square, of side `resolution` samples, addressed by x (column) and y (row) from 0. Reads and
// writes take a region: reading (xBase, yBase, width, height) returns an array of `height` rows and
// `width` columns. A region that does not lie wholly inside the map is refused with an error in the
// log: a read then returns an empty array, a write changes nothing.

#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/terrain/terrain_arrays.h"
#include "engine/terrain/terrain_layer.h"

namespace engine {

struct DetailPrototype {
    std::string name;
};

struct TreeInstance {
    int prototypeIndex = 0;
    Vector3 position;  // normalised to the terrain: (0, 0, 0) to (1, 1, 1) spans its size
    float widthScale = 1;
    float heightScale = 1;
    float rotation = 0;  // radians about the vertical axis
    Color32 color{255, 255, 255, 255};
    Color32 lightmapColor{255, 255, 255, 255};
    float temporaryDistance = 0;  // scratch value of the renderer's sorting
    bool operator==(const TreeInstance&) const = default;
};

class TerrainData : public Object {
    ENGINE_CLASS(TerrainData, Object)
public:
    // A new terrain data asset with the resolutions below, every map zero.
    static TerrainData& create(std::string name = "Terrain Data");

    Vector3 size{1000, 600, 1000};  // world units; heights are fractions of size.y

    // ---- height map: resolution x resolution heights, 33 at first ----------------------------
    int heightmapResolution() const { return heightRes_; }
    // [Limit: 1..4097]; other values are refused with an error. Clears the heights.
    void setHeightmapResolution(int resolution);
    Array2D<float> getHeights(int xBase, int yBase, int width, int height) const;
    void setHeights(int xBase, int yBase, const Array2D<float>& heights);
    // One sample; 0 (and an error) outside the map.
    float getHeight(int x, int y) const;

    // ---- alpha maps: one weight per terrain layer at each of resolution x resolution texels ---
    int alphamapResolution() const { return alphaRes_; }
    int alphamapWidth() const { return alphaRes_; }
    int alphamapHeight() const { return alphaRes_; }
    int alphamapLayers() const { return static_cast<int>(layers_.size()); }
    // [Limit: 1..4096], 16 at first. Clears the weights.
    void setAlphamapResolution(int resolution);
    // Rows `height`, columns `width`, one layer per terrain layer.
    Array3D<float> getAlphamaps(int xBase, int yBase, int width, int height) const;
    // The array's layer count must equal alphamapLayers().
    void setAlphamaps(int xBase, int yBase, const Array3D<float>& weights);

    const std::vector<Ref<TerrainLayer>>& terrainLayers() const { return layers_; }
    // Keeps the weights of the layers that stay (by position); new layers weigh 0.
    void setTerrainLayers(std::vector<Ref<TerrainLayer>> layers);

    // ---- detail layers: one density map per detail prototype ----------------------------------
    int detailResolution() const { return detailRes_; }
    int detailWidth() const { return detailRes_; }
    int detailHeight() const { return detailRes_; }
    // [Limit: 1..4048], 16 at first. Clears the densities.
    void setDetailResolution(int resolution);
    const std::vector<DetailPrototype>& detailPrototypes() const { return prototypes_; }
    // Keeps the densities of the layers that stay (by position); new layers are 0.
    void setDetailPrototypes(std::vector<DetailPrototype> prototypes);
    Array2D<int> getDetailLayer(int xBase, int yBase, int width, int height, int layer) const;
    void setDetailLayer(int xBase, int yBase, int layer, const Array2D<int>& densities);

    // ---- trees ----------------------------------------------------------------------------------
    std::vector<TreeInstance> treeInstances;
    int treeInstanceCount() const { return static_cast<int>(treeInstances.size()); }

private:
    bool regionInside(const char* what, int xBase, int yBase, int width, int height, int resolution) const;

    int heightRes_ = 33;
    std::vector<float> heights_ = std::vector<float>(33 * 33, 0.0f);
    int alphaRes_ = 16;
    std::vector<Ref<TerrainLayer>> layers_;
    std::vector<std::vector<float>> alpha_;  // per layer, row-major
    int detailRes_ = 16;
    std::vector<DetailPrototype> prototypes_;
    std::vector<std::vector<int>> details_;  // per prototype, row-major
};

}  // namespace engine
