#pragma once
// Building save-file streams byte by byte in tests, little-endian, as the format lays them out.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace testing_support {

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

}  // namespace testing_support
