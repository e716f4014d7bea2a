#pragma once
// Support for the game-flow tests: a runtime whose persistent data folder is a fresh temporary folder
// and whose asset root is the game's test data, helpers that build objects with their fields set
// before they wake, and file helpers.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/storage.h"
#include "engine/runtime/script_behaviour.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_test.h"
#include "tests/support/stream_bytes.h"

namespace game_test {

inline engine::RuntimeConfig config(int asyncLoadFrames = 3, std::string assetRoot = GAME_TESTDATA_DIR "/game") {
    engine::RuntimeConfig c;
    c.asyncLoadFrames = asyncLoadFrames;
    c.assetRoot = std::move(assetRoot);
    return c;
}

// A runtime with its own persistent data folder, removed afterwards.
class GameTest : public testing_support::EngineTest {
protected:
    explicit GameTest(engine::RuntimeConfig c = config()) : testing_support::EngineTest(c) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "gameflow-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                           std::to_string(::getpid());
        for (char& ch : name)
            if (ch == '/') ch = '_';
        dataDir = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Storage::setPersistentDataPath(dataDir.string());
        engine::AssetDatabase::setRoot(c.assetRoot);
    }
    ~GameTest() override {
        engine::Storage::setPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    std::filesystem::path levelFile() const { return dataDir / "Save Game"; }
    std::filesystem::path moneyFile() const { return dataDir / "save.dat"; }

    // An inactive object; add components, set their fields, then call setActive(true) to wake them.
    static engine::GameObject& inactive(std::string name) {
        engine::GameObject& o = engine::GameObject::create(std::move(name));
        o.setActive(false);
        return o;
    }

    std::filesystem::path dataDir;
};

inline std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

using testing_support::Bytes;

}  // namespace game_test
