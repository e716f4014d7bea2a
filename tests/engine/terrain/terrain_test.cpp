// Terrain data: heights, alpha maps, detail layers and trees, and reads outside the maps.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/terrain/terrain.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

using TerrainTest = testing_support::EngineTest;

// Writes blocks of heights, layer weights and detail densities into small terrain maps and reads
// them back, then checks that requests reaching past a map are refused and change nothing. Block
// calls take x before y while the arrays are indexed by row (y) first, so the first test uses
// uneven shapes that would expose a swap. Resolutions, layers and prototypes are set up first,
// because they decide what counts as inside.
TEST_F(TerrainTest, RegionsReadBackWhatWasWritten) {
    TerrainData& data = TerrainData::create("Level");
    data.setHeightmapResolution(5);
    Array2D<float> patch(2, 3);  // 2 rows (y), 3 columns (x)
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) patch(r, c) = float(r * 10 + c) / 100.0f;
    // The patch covers x 1 to 3 and y 2 to 3 of the 5 x 5 map. Each value encodes its own row and
    // column, so a swapped index would read a different number.
    data.setHeights(1, 2, patch);
    EXPECT_FLOAT_EQ(data.getHeight(3, 3), 0.12f);  // x 3, y 3 = row 1, column 2
    EXPECT_EQ(data.getHeights(1, 2, 3, 2), patch);
    EXPECT_EQ(data.getHeights(0, 0, 5, 5).data().size(), 25u);

    data.setTerrainLayers({Ref<TerrainLayer>(TerrainLayer::create("Grass")),
                           Ref<TerrainLayer>(TerrainLayer::create("Rock")),
                           Ref<TerrainLayer>(TerrainLayer::create("Mud"))});
    data.setAlphamapResolution(4);
    Array3D<float> texel(1, 1, 3);
    texel(0, 0, 0) = 0.2f;
    texel(0, 0, 1) = 0.5f;
    texel(0, 0, 2) = 0.3f;
    data.setAlphamaps(2, 1, texel);
    const Array3D<float> read = data.getAlphamaps(2, 1, 1, 1);
    EXPECT_EQ(read, texel);
    EXPECT_EQ(data.alphamapLayers(), 3);
    EXPECT_EQ(data.terrainLayers()[1]->name(), "Rock");
    // Dropping Mud removes its 0.3 without rescaling the rest: brought back to a sum of 1, Rock
    // would read about 0.71.
    data.setTerrainLayers({data.terrainLayers()[0], data.terrainLayers()[1]});
    EXPECT_FLOAT_EQ(data.getAlphamaps(2, 1, 1, 1)(0, 0, 1), 0.5f);  // kept layers keep their weights

    data.setDetailPrototypes({{"Grass"}, {"Flowers"}});
    Array2D<int> density(1, 2, 7);
    // No detail resolution is set in this test, so the default map has to reach at least row 15.
    data.setDetailLayer(0, 15, 1, density);
    EXPECT_EQ(data.getDetailLayer(0, 15, 2, 1, 1), density);
    EXPECT_EQ(data.getDetailLayer(0, 15, 2, 1, 0), Array2D<int>(1, 2, 0));

    data.treeInstances.push_back({.prototypeIndex = 1, .position = {0.5f, 0, 0.25f}, .rotation = 1.5f});
    EXPECT_EQ(data.treeInstanceCount(), 1);

    auto& go = GameObject::create("Terrain");
    go.transform().setPosition({-50, 0, 20});
    auto& terrain = go.addComponent<Terrain>();
    EXPECT_EQ(terrain.size(), Vector3::zero());
    terrain.terrainData = data;
    EXPECT_VEC3_NEAR(terrain.getPosition(), Vector3(-50, 0, 20), 0);
    EXPECT_VEC3_NEAR(terrain.size(), Vector3(1000, 600, 1000), 0);
}

TEST_F(TerrainTest, ReadsAndWritesOutsideTheMapAreRefused) {
    TerrainData& data = TerrainData::create("Small");
    data.setHeightmapResolution(4);
    data.setTerrainLayers({Ref<TerrainLayer>(TerrainLayer::create("Grass"))});
    data.setAlphamapResolution(4);
    data.setDetailPrototypes({{"Grass"}});
    data.setDetailResolution(4);

    EXPECT_TRUE(data.getHeights(3, 0, 2, 1).empty());
    EXPECT_TRUE(data.getHeights(-1, 0, 1, 1).empty());
    EXPECT_TRUE(data.getHeights(0, 0, 0, 1).empty());
    EXPECT_TRUE(data.getHeights(2147483647, 0, 2, 1).empty());  // no overflow
    // A single height has no empty result to give, so a refused read returns 0 and only the logged
    // error tells it from flat ground.
    EXPECT_EQ(data.getHeight(4, 0), 0.0f);
    EXPECT_TRUE(data.getAlphamaps(4, 0, 1, 1).empty());  // a point on the far edge
    EXPECT_TRUE(data.getDetailLayer(0, 0, 1, 1, 1).empty());
    EXPECT_TRUE(data.getDetailLayer(0, 3, 1, 2, 0).empty());

    // Only cell (3, 3) of this block would fit. It is refused whole rather than clipped, as the
    // all-zero read below confirms.
    data.setHeights(3, 3, Array2D<float>(2, 2, 1.0f));
    data.setAlphamaps(0, 0, Array3D<float>(1, 1, 2, 1.0f));  // two layers for a one-layer terrain
    data.setDetailLayer(0, 0, 5, Array2D<int>(1, 1, 3));
    data.setHeightmapResolution(0);
    EXPECT_EQ(data.heightmapResolution(), 4);
    EXPECT_EQ(data.getHeights(0, 0, 4, 4), Array2D<float>(4, 4, 0.0f));
    EXPECT_EQ(data.getAlphamaps(0, 0, 4, 4), Array3D<float>(4, 4, 1, 0.0f));
    // Eight refused reads and four refused setters log one error each; the two full-map reads add
    // none.
    EXPECT_EQ(log.count(LogLevel::Error), 12);
    EXPECT_TRUE(log.contains("reading alpha maps at (4, 0) of 1 x 1 lies outside the 4 x 4 map"));
}

}  // namespace
