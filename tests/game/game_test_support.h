#pragma once
// Support for the game-flow tests: a runtime whose persistent data folder is a fresh temporary folder
// and whose asset root is the game's test data, helpers that build objects with their fields set
// before they wake, and file helpers.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/storage.h"
#include "engine/math/random.h"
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

    // Steps frames until `done` holds, at most `limit` of them; the time then, or -1 when it never did.
    double until(const std::function<bool()>& done, int limit = 60 * 60) {
        for (int f = 0; f < limit; ++f) {
            if (done()) return engine::Time::time();
            frames(1);
        }
        return done() ? engine::Time::time() : -1.0;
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

// Scripts the integer draws of the engine's random numbers for its lifetime: range(lo, hi) hands out
// lo + the next scripted offset (kept inside the range; 0 once they run out), and counts the draws.
class ScriptedDraws {
public:
    explicit ScriptedDraws(std::initializer_list<int> offsets) : ScriptedDraws(std::make_unique<Source>(offsets)) {}
    int draws() const { return source_->draws; }

private:
    struct Source final : engine::RandomSource {
        explicit Source(std::initializer_list<int> o) : offsets(o) {}
        uint32_t nextU32() override { return 0; }
        int range(int lo, int hi) override {
            ++draws;
            int k = 0;
            if (!offsets.empty()) {
                k = offsets.front();
                offsets.pop_front();
            }
            return hi > lo ? lo + std::clamp(k, 0, hi - lo - 1) : lo;
        }
        std::deque<int> offsets;
        int draws = 0;
    };
    explicit ScriptedDraws(std::unique_ptr<Source> s) : source_(s.get()), scope_(std::move(s)) {}
    const Source* source_;  // the engine's source while scope_ lives
    engine::ScopedRandomSource scope_;
};

}  // namespace game_test
