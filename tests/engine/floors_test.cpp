// The engine is built in floors: each folder of engine/ may include only its own headers and those of
// the folders below it, and nothing of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// Lowest first.
constexpr std::array<std::string_view, 16> kFloors = {
    "math", "core", "runtime", "scene", "mesh", "render", "physics", "animation",
    "navigation", "particles", "jobs", "input", "ui", "audio", "io", "terrain",
};

int floorOf(std::string_view folder) {
    const auto it = std::find(kFloors.begin(), kFloors.end(), folder);
    return it == kFloors.end() ? -1 : static_cast<int>(it - kFloors.begin());
}

const fs::path kEngine = fs::path(GAME_ASSET_DIR).parent_path() / "engine";  // beside assets/ in the project

TEST(EngineFloorsTest, EveryFolderIsAFloor) {
    for (const auto& entry : fs::directory_iterator(kEngine)) {
        if (!entry.is_directory()) continue;
        EXPECT_GE(floorOf(entry.path().filename().string()), 0) << entry.path() << " is in no floor";
    }
}

TEST(EngineFloorsTest, EachFloorIncludesOnlyItsOwnAndThoseBelow) {
    std::string violations;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kEngine)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const fs::path rel = fs::relative(entry.path(), kEngine);
        if (rel.begin() == rel.end() || std::next(rel.begin()) == rel.end()) continue;  // engine/CMakeLists and the like
        const int floor = floorOf(rel.begin()->string());
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            constexpr std::string_view kInclude = "#include \"";
            if (!line.starts_with(kInclude)) continue;
            const std::string_view target = std::string_view(line).substr(kInclude.size());
            const std::string where = "engine/" + rel.generic_string() + ":" + std::to_string(n) + " " + line + "\n";
            if (!target.starts_with("engine/")) {
                violations += where;  // the game's headers, or a path outside the engine
                continue;
            }
            const std::string_view rest = target.substr(7);
            const int to = floorOf(rest.substr(0, rest.find('/')));
            if (to < 0 || to > floor) violations += where;
        }
    }
    EXPECT_GT(files, 100u);
    EXPECT_EQ(violations, "") << "includes that reach a floor above their own:\n" << violations;
}

}  // namespace
