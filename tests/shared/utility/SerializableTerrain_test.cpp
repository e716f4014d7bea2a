// Terrain snapshots: flattening order, saving and restoring every part, parts left out, and parts that
// were not saved or do not fit the terrain.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/scene/asset_database.h"
#include "engine/terrain/terrain.h"
#include "shared/utility/QMTerrainStorage.h"
#include "tests/support/engine_test.h"

using engine::Array2D;
using engine::Array3D;
using engine::Ref;
using engine::TerrainData;
using Quillmarsh::Shared::Tools::SerializableTerrain;
using Quillmarsh::Shared::Utility::QMTerrainStorage;
using Quillmarsh::Shared::Utility::SO_TerrainStorage;

namespace {

class SerializableTerrainTest : public testing_support::EngineTest {
protected:
    TerrainData& data = TerrainData::create("Snapshot Terrain");
    // This must stay declared after data: members initialize in declaration order, and
    // makeStorage() takes the address of the terrain data.
    QMTerrainStorage& storage = makeStorage();

    QMTerrainStorage& makeStorage() {
        engine::GameObject& o = engine::GameObject::create("Terrain");
        auto& terrain = o.addComponent<engine::Terrain>();
        terrain.terrainData.reset(&data);
        auto& s = o.addComponent<QMTerrainStorage>();
        s.terrain.reset(&terrain);
        // The storage asset starts without a snapshot; the first save creates it.
        s._TerrainStorage.reset(&engine::AssetStore::create<SO_TerrainStorage>());
        return s;
    }

    // Heights, two texture layers, two detail layers and two trees, every value told apart by `seed`.
    void fill(float seed) {
        // Each resolution is set before its content, because the maps written below must match it
        // and a change of heightmap resolution clears the heights.
        data.setHeightmapResolution(3);
        Array2D<float> heights(3, 3);
        // With seed 1 the heights run from 1.0 in the first cell to 1.8 in the last, and with seed
        // 5 from 5.0 to 5.8.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) heights(r, c) = seed + 0.1f * float(r * 3 + c);
        data.setHeights(0, 0, heights);
        // The two layers must exist before the weights are written, as the third dimension of the
        // weight map counts layers.
        data.setTerrainLayers({&engine::TerrainLayer::create("Grass"), &engine::TerrainLayer::create("Rock")});
        data.setAlphamapResolution(2);
        Array3D<float> weights(2, 2, 2);
        // Layer 0 varies by cell and layer 1 is -seed throughout, so swapped layers or cells would
        // show up in a comparison.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) weights(r, c, 0) = seed + float(r * 2 + c), weights(r, c, 1) = -seed;
        data.setAlphamaps(0, 0, weights);
        data.setDetailPrototypes({{"Grass"}, {"Flowers"}});
        data.setDetailResolution(2);
        // The values go to detail layer 1, the one content() reads: 8 for seed 1 and 12 for seed
        // 5.
        data.setDetailLayer(0, 0, 1, Array2D<int>(2, 2, int(seed) + 7));
        // The two trees set different members and leave the others at their defaults, so values
        // mixed up between trees are noticed.
        engine::TreeInstance a, b;
        a.prototypeIndex = 1;
        a.position = {0.5f, 0, seed};
        a.color = {1, 2, 3, 4};
        b.widthScale = seed;
        b.lightmapColor = {9, 8, 7, 6};
        data.treeInstances = {a, b};
    }
    struct Content {
        Array2D<float> heights;
        Array3D<float> weights;
        Array2D<int> details;
        std::vector<engine::TreeInstance> trees;
        // The comparison is exact, floats included, so a restore that is merely close does not
        // pass.
        bool operator==(const Content&) const = default;
    };
    // The window sizes are fixed to those of fill(), so this must not be called after a test
    // changes a resolution.
    Content content() const {
        return {data.getHeights(0, 0, 3, 3), data.getAlphamaps(0, 0, 2, 2), data.getDetailLayer(0, 0, 2, 2, 1),
                data.treeInstances};
    }
};

TEST_F(SerializableTerrainTest, FlatteningIsRowMajorAndUnflatteningRestoresTheMap) {
    Array2D<int> map(3, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) map(r, c) = 10 * r + c;
    const std::vector<int32_t> flat = SerializableTerrain::FlattenArray(map);
    // The cell at row r and column c lands at r * 2 + c; the 21 of row 2, column 1 is therefore
    // the sixth value.
    EXPECT_EQ(flat, (std::vector<int32_t>{0, 1, 10, 11, 20, 21}));
    EXPECT_EQ(SerializableTerrain::UnflattenArray(flat, 3, 2), map);
    // Six values cannot fill four cells, and the answer is an empty map rather than a cut one.
    EXPECT_TRUE(SerializableTerrain::UnflattenArray(flat, 2, 2).empty());  // not 2 x 2 values
}

TEST_F(SerializableTerrainTest, SavingAndRestoringEveryPartRestoresTheTerrainExactly) {
    fill(1);
    const Content saved = content();
    storage.SeralizeTerrain();
    fill(5);
    // This makes sure the terrain really changed after the save; otherwise a restore that did
    // nothing would pass.
    ASSERT_NE(content(), saved);
    storage.SetTerrainData();
    EXPECT_EQ(content(), saved);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(SerializableTerrainTest, ASaveReplacesTheWholeSnapshotAndAPartLeftOutIsNotRestored) {
    fill(1);
    storage.SeralizeTerrain();
    // The part switches act on both saving and restoring, which is why the flag is turned on again
    // before the restore.
    storage.textures = false;
    storage.SeralizeTerrain();
    const SerializableTerrain& snapshot = *storage._TerrainStorage->serializedTerrain;
    EXPECT_TRUE(snapshot.flatAlphaArrays.empty());  // the earlier weights are not kept
    // The resolution is recorded even though the weights themselves were left out.
    EXPECT_EQ(snapshot.alphamapResolution, 2);
    EXPECT_EQ(snapshot.flatHeights.size(), 9u);

    // Restoring every part: the weights were not saved, so the terrain keeps its own.
    fill(5);
    const Array3D<float> ownWeights = data.getAlphamaps(0, 0, 2, 2);
    storage.textures = true;
    storage.SetTerrainData();
    EXPECT_EQ(data.getAlphamaps(0, 0, 2, 2), ownWeights);
    // The last height is back to 1 + 0.1 * 8 from the saved seed 1, not the 5.8 of the second
    // fill, so one absent part does not stop the others.
    EXPECT_FLOAT_EQ(data.getHeight(2, 2), 1.8f);
    EXPECT_EQ(testing_support::texts(log),
              std::vector<std::string>{"Terrain snapshot for 'Terrain': no texture weights were saved; the terrain "
                                       "keeps its own"});
}

TEST_F(SerializableTerrainTest, PartsWhoseSizesNoLongerFitTheTerrainAreSkippedWithAWarning) {
    fill(1);
    storage.SeralizeTerrain();
    // Three parts are made to disagree with the snapshot: heights 3 against 5, texture layers 2
    // against 1, and detail resolution 2 against 3.
    data.setHeightmapResolution(5);
    data.setTerrainLayers({data.terrainLayers()[0]});
    data.setDetailResolution(3);
    storage.SetTerrainData();
    // A skipped part writes nothing, not even the 3 x 3 corner that would fit: the heights stay as
    // the resize left them.
    EXPECT_EQ(data.getHeights(0, 0, 5, 5), Array2D<float>(5, 5));
    // One warning for each part that does not fit; the trees depend on no map size and raise none.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 3);
    EXPECT_TRUE(log.contains("the saved heights do not fit (3 x 3 saved, 5 x 5 on the terrain)"));
    EXPECT_TRUE(log.contains("the saved texture weights do not fit"));
    EXPECT_TRUE(log.contains("the saved detail layers do not fit"));
    EXPECT_EQ(data.treeInstances.size(), 2u);  // the trees still came back
}

TEST_F(SerializableTerrainTest, WithoutASnapshotOrATerrainNothingHappens) {
    fill(1);
    const Content before = content();
    // Nothing has been saved yet, so there is no snapshot to restore and the terrain must keep its
    // content.
    storage.SetTerrainData();
    EXPECT_EQ(content(), before);
    storage.terrain.reset();
    // Without a terrain the save must leave the asset as it was and not store an empty snapshot.
    storage.SeralizeTerrain();
    EXPECT_FALSE(storage._TerrainStorage->serializedTerrain);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(SerializableTerrainTest, ASnapshotAssetLoadsFromDataWithItsTreeColours) {
    // The two colours use the two accepted notations: a list of three numbers, where alpha
    // defaults to 255, and a hex string with alpha last, where 80 is 128.
    const std::string text = R"({"type": "SO_TerrainStorage", "fields": {"serializedTerrain": {
        "type": "SerializableTerrain", "fields": {"heightmapResolution": 1, "flatHeights": [0.5],
        "treeInstances": [{"prototypeIndex": 2, "color": [10, 20, 30], "lightmapColor": "#FF000080"}]}}}})";
    const std::string path = testing::TempDir() + "terrain_snapshot.json";
    { std::ofstream(path) << text; }
    // The stream above is a temporary, so the file is flushed and closed before it is read here.
    Ref<SO_TerrainStorage> asset = engine::AssetDatabase::load<SO_TerrainStorage>(path);
    // Both are checked first because the lines below dereference the asset and its snapshot.
    ASSERT_TRUE(asset && asset->serializedTerrain);
    const SerializableTerrain& s = *asset->serializedTerrain;
    EXPECT_EQ(s.flatHeights, std::vector<float>{0.5f});
    ASSERT_EQ(s.treeInstances.size(), 1u);
    EXPECT_EQ(s.treeInstances[0].prototypeIndex, 2);
    EXPECT_EQ(s.treeInstances[0].color, (engine::Color32{10, 20, 30, 255}));
    EXPECT_EQ(s.treeInstances[0].lightmapColor, (engine::Color32{255, 0, 0, 128}));
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace
