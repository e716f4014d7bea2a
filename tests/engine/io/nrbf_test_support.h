#pragma once
// Helpers for the stream tests: building bytes by hand, loading the fixture files, and the two record
// shapes that the save files use.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/nrbf_layout.h"
#include "tests/support/stream_bytes.h"

namespace nrbf_test {

using testing_support::Bytes;

inline std::vector<uint8_t> fixture(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(GAME_TESTDATA_DIR) / "nrbf" / name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The two record shapes of the save files.
struct LevelRecord {
    int32_t Level = 0;
};
inline constexpr engine::nrbf::RecordLayout kLevelLayout{"PLAYERDATA",
                                                         engine::nrbf::field("Level", &LevelRecord::Level)};

struct StorageRecord {
    int32_t currentCar = 0;
    int32_t money = 0;
    std::optional<std::vector<bool>> carsUnlocked;
    bool operator==(const StorageRecord&) const = default;
};
inline constexpr engine::nrbf::RecordLayout kStorageLayout{
    "PlayerData_Storage", engine::nrbf::field("currentCar", &StorageRecord::currentCar),
    engine::nrbf::field("money", &StorageRecord::money),
    engine::nrbf::field("carsUnlocked", &StorageRecord::carsUnlocked)};

// A class record of the storage shape, object id `id`, up to its member values.
inline Bytes& storageClass(Bytes& b, int32_t id, int32_t libraryId) {
    return b.u8({0x05})
        .i32(id)
        .str("PlayerData_Storage")
        .i32(3)
        .str("currentCar")
        .str("money")
        .str("carsUnlocked")
        .u8({0x00, 0x00, 0x07})  // Primitive, Primitive, PrimitiveArray
        .u8({0x08, 0x08, 0x01})  // Int32, Int32, Boolean
        .i32(libraryId);
}

}  // namespace nrbf_test
