// The terrain probe on terrains built here: which texel a point reads (halves to the even neighbour,
// edges clamped), the weights there and the strongest layer's name, and terrains that have nothing to
// read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/terrain/terrain.h"
#include "player/TerrainDetector.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// An 8 x 8 alpha map over 80 x 80 units whose corner is at (100, 0, 200): 10 units per texel.
class TerrainDetectorTest : public testing_support::EngineTest {
protected:
    // The order of the layers fixes the index of their weights: 0 is Grass, 1 is Rock and 2 is
    // Sand. The terrain stands away from the origin so that its position has to be subtracted: x =
    // 130 is 30 units past the corner and so column 3, while 130 taken as it stands would be
    // clamped to column 7.
    void SetUp() override {
        data = TerrainData::create("Probe Terrain");
        data->size = {80, 10, 80};
        data->setTerrainLayers({Ref<TerrainLayer>(TerrainLayer::create("Grass")),
                                Ref<TerrainLayer>(TerrainLayer::create("Rock")),
                                Ref<TerrainLayer>(TerrainLayer::create("Sand"))});
        data->setAlphamapResolution(8);
        GameObject& go = GameObject::create("Terrain");
        go.transform().setPosition({100, 0, 200});
        terrain = go.addComponent<Terrain>();
        terrain->terrainData = *data;
    }

    // Paints every texel with its own marks: Grass = column / 10, Rock = row / 10, Sand 0.
    void paintCoordinates() {
        // The array is indexed by row, column and layer, with rows along z and columns along x.
        // The texel at column 3, row 5 gets 0.3 and 0.5, so the weights read back name the texel
        // they came from.
        Array3D<float> weights(8, 8, 3);
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                weights(row, col, 0) = float(col) / 10.0f;
                weights(row, col, 1) = float(row) / 10.0f;
            }
        data->setAlphamaps(0, 0, weights);
    }

    // Overwrites a single texel. setAlphamaps takes the column first, unlike the array's indices,
    // and w must hold at least three weights because it is indexed without a check.
    void paint(int col, int row, std::vector<float> w) {
        Array3D<float> texel(1, 1, 3);
        for (int l = 0; l < 3; ++l) texel(0, 0, l) = w[size_t(l)];
        data->setAlphamaps(col, row, texel);
    }

    // The world point that maps to alpha-map coordinates (x, z).
    static Vector3 at(float x, float z) { return {100 + x * 10, 3, 200 + z * 10}; }

    TerrainDetector probe;
    Ref<TerrainData> data;
    Ref<Terrain> terrain;
};

TEST_F(TerrainDetectorTest, PointReadsTheNearestTexelWithHalvesToTheEvenOneAndEdgesClamped) {
    paintCoordinates();
    struct Case {
        const char* name;
        Vector3 point;
        int column, row;
    };
    // Both 2.5 and 3.5 are needed to show rounding to even: rounding halves up would give 3 and 4,
    // rounding them down 2 and 3, but the expected columns are 2 and 4. The far edge, x = 180,
    // comes to 8 and is clamped to 7, and -0.2 and -4 both read 0.
    const Case cases[] = {
        {"on a texel", at(3, 5), 3, 5},
        {"2.5 reads column 2", at(2.5f, 1), 2, 1},
        {"3.5 reads column 4", at(3.5f, 1), 4, 1},
        {"halves along z too", at(0, 4.5f), 0, 4},
        {"below one half rounds down", at(6.4f, 2.6f), 6, 3},
        {"the far edge reads the last texel", at(8, 8), 7, 7},
        {"beyond the far edge", at(30, 9), 7, 7},
        {"before the corner", at(-4, -0.2f), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> w = probe.GetTexture(c.point, *terrain);
        ASSERT_EQ(w.size(), 3u);
        EXPECT_FLOAT_EQ(w[0], float(c.column) / 10.0f);
        EXPECT_FLOAT_EQ(w[1], float(c.row) / 10.0f);
        EXPECT_FLOAT_EQ(w[2], 0.0f);
    }
    // Points outside the terrain are clamped quietly, with nothing logged.
    EXPECT_EQ(log.messages().size(), 0u);
}

TEST_F(TerrainDetectorTest, LayerNameIsTheFirstStrictlyGreatestWeight) {
    struct Case {
        std::vector<float> weights;
        const char* name;
    };
    // In the first case Sand equals Rock's 0.5 but does not exceed it, so the earlier layer stays.
    // With all weights zero nothing exceeds the first layer, and the answer is Grass rather than
    // an empty name.
    const Case cases[] = {
        {{0.2f, 0.5f, 0.5f}, "Rock"},
        {{0.1f, 0.2f, 0.7f}, "Sand"},
        {{0.6f, 0.2f, 0.2f}, "Grass"},
        {{0.0f, 0.0f, 0.0f}, "Grass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The column and the row differ, so a probe that swapped the axes would read another
        // texel.
        paint(4, 6, c.weights);
        EXPECT_EQ(probe.GetTexture(at(4, 6), *terrain), c.weights);
        EXPECT_EQ(probe.GetLayerName(at(4, 6), *terrain), c.name);
    }
}

TEST_F(TerrainDetectorTest, TerrainWithoutLayersOrDataHasNoWeightsAndNoName) {
    data->setTerrainLayers({});
    EXPECT_TRUE(probe.GetTexture(at(1, 1), *terrain).empty());
    EXPECT_EQ(probe.GetLayerName(at(1, 1), *terrain), "");
    // Now the terrain has no data at all, where before it had data without layers. Both give an
    // empty result and log nothing.
    terrain->terrainData = {};
    EXPECT_TRUE(probe.GetTexture(at(1, 1), *terrain).empty());
    EXPECT_EQ(probe.GetLayerName(at(1, 1), *terrain), "");
    EXPECT_EQ(log.messages().size(), 0u);
}

}  // namespace
