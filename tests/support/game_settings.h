#pragma once
// For tests that play the game's own scenes: the settings that the headless program installs at boot
// (the touch-controls layout and the project's layer names), read from the game's assets.

#include <gtest/gtest.h>

#include "engine/core/layer_settings.h"
#include "engine/input/touch_controls.h"
#include "engine/scene/asset_database.h"

namespace testing_support {

inline void installGameSettings() {
    const auto layout =
        engine::AssetDatabase::load<engine::TouchLayoutAsset>(GAME_ASSET_DIR "/settings/touch_layout.json");
    ASSERT_TRUE(layout);
    engine::TouchControls::useLayout(*layout);
    const auto layers = engine::AssetDatabase::load<engine::LayerSettingsAsset>(GAME_ASSET_DIR "/settings/layers.json");
    ASSERT_TRUE(layers);
    layers->install();
}

}  // namespace testing_support
