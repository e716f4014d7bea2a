// The project's layer names from data: installing, replacing, and the names that cannot be taken.

#include "engine/core/layer_settings.h"

#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Installs lists of layer names through a LayerSettingsAsset and checks the lookups both ways on
// LayerMask. The first entry names layer 8 and each further one the next layer, up to 31. An entry
// that is empty or refused leaves its layer unnamed without shifting those behind it.
class LayerSettingsTest : public testing_support::EngineTest {
protected:
    // Layer names are process-wide: leave the user layers unnamed for the next test.
    void TearDown() override { LayerSettingsAsset().install(); }

    static void install(std::vector<std::string> names) {
        LayerSettingsAsset asset;
        asset.layers = std::move(names);
        asset.install();
    }
};

TEST_F(LayerSettingsTest, NamesFromLayerEightOnAndMasksByThoseNames) {
    install({"Enemy", "", "Obstacle"});
    EXPECT_EQ(LayerMask::nameToLayer("Enemy"), 8);
    EXPECT_EQ(LayerMask::layerToName(9), "");
    EXPECT_EQ(LayerMask::nameToLayer("Obstacle"), 10);
    // Bits 8, 10 and 2 give 256 + 1024 + 4 = 1284; built-in names mix with user names.
    EXPECT_EQ(LayerMask::getMask({"Enemy", "Obstacle", "Ignore Raycast"}).value, (1 << 8) | (1 << 10) | (1 << 2));
    EXPECT_EQ(LayerMask::nameToLayer("Default"), 0);
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0);
}

TEST_F(LayerSettingsTest, InstallingAgainReplacesEveryUserLayerName) {
    install({"Enemy", "Ground"});
    install({"Ground"});
    EXPECT_EQ(LayerMask::nameToLayer("Ground"), 8);
    EXPECT_EQ(LayerMask::nameToLayer("Enemy"), -1);
    EXPECT_EQ(LayerMask::layerToName(9), "");
}

TEST_F(LayerSettingsTest, NamesThatCannotBeTakenAreReportedAndLeftOut) {
    std::vector<std::string> many;
    // Makes 25 names, for layers 8 to 32, where 24 fit. The last is the one error.
    for (int i = 0; i < 25; ++i) many.push_back("Layer " + std::to_string(8 + i));
    install(many);
    EXPECT_EQ(LayerMask::nameToLayer("Layer 31"), 31);
    EXPECT_EQ(LayerMask::nameToLayer("Layer 32"), -1);
    EXPECT_EQ(log.count(LogLevel::Error), 1);

    log.clear();
    // The second "Enemy" repeats a user name and "Default" belongs to layer 0, hence two warnings
    // and layers 9 and 10 unnamed.
    install({"Enemy", "Enemy", "Default"});
    EXPECT_EQ(LayerMask::nameToLayer("Enemy"), 8);
    EXPECT_EQ(LayerMask::layerToName(9), "");
    EXPECT_EQ(LayerMask::layerToName(10), "");
    EXPECT_EQ(LayerMask::nameToLayer("Default"), 0);
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
}

}  // namespace
