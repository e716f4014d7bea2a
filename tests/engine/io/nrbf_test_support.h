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

namespace nrbf_test {

// Bytes written field by field, little-endian, as the format lays them out.
struct Bytes {
    std::vector<uint8_t> v;

    Bytes& u8(std::initializer_list<uint8_t> bytes) {
        v.insert(v.end(), bytes);
        return *this;
    }
    Bytes& i32(int32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(uint8_t(uint32_t(x) >> (8 * i)));
        return *this;
    }
    // The raw text bytes, without a length.
    Bytes& text(std::string_view s) {
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    // A length-prefixed string of fewer than 128 bytes: one length byte, then the bytes.
    Bytes& str(std::string_view s) {
        EXPECT_LT(s.size(), 128u);
        return u8({uint8_t(s.size())}).text(s);
    }

    // SerializationHeaderRecord: record type 0, root id, header id -1, version 1.0.
    Bytes& header(int32_t rootId = 1) { return u8({0x00}).i32(rootId).i32(-1).i32(1).i32(0); }
    // BinaryLibrary: record type 12, library id, name.
    Bytes& library(int32_t id, std::string_view name) { return u8({0x0C}).i32(id).str(name); }
    // MessageEnd: record type 11.
    Bytes& end() { return u8({0x0B}); }
};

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
