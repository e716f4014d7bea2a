#pragma once
// Globally unique ids: 128 bits, written as 32 lower-case hex digits in groups 8-4-4-4-12.

#include <array>
#include <cstdint>
#include <string>

namespace engine {

struct Guid {
    std::array<uint8_t, 16> bytes{};

    // A new id; unique within the process and random across processes.
    static Guid newGuid();
    static Guid empty() { return {}; }
    std::string toString() const;
    bool operator==(const Guid&) const = default;
};

}  // namespace engine
