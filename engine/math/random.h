#pragma once
// The engine's random numbers: one process-wide, seedable stream. Tests inject a source of their own
// to force draws.

#include <cstdint>
#include <memory>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// A stream of random numbers. Override the virtual draws to script them in a test.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual uint32_t nextU32() = 0;
    // [0, 1], both ends included.
    virtual float value();
    // [minInclusive, maxExclusive); minInclusive when the range is empty. A reversed range draws from
    // (maxExclusive, minInclusive].
    virtual int range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    virtual float range(float min, float max);
};

// xorshift128 seeded through splitmix64.
class DefaultRandomSource final : public RandomSource {
public:
    explicit DefaultRandomSource(uint32_t seed = 0x5eed1234u) { setSeed(seed); }
    void setSeed(uint32_t seed);
    uint32_t nextU32() override;

private:
    uint32_t s_[4] = {};
};

namespace Random {
void initState(uint32_t seed);
// Replaces the stream; null restores a default stream with the default seed.
void setSource(std::unique_ptr<RandomSource> source);
RandomSource& source();

inline float value() { return source().value(); }
inline int range(int minInclusive, int maxExclusive) { return source().range(minInclusive, maxExclusive); }
inline float range(float min, float max) { return source().range(min, max); }
Vector3 insideUnitSphere();
Vector3 onUnitSphere();
Vector2 insideUnitCircle();
Quaternion rotation();
}  // namespace Random

// RAII: installs a source for the lifetime of a test and restores the default afterwards.
class ScopedRandomSource {
public:
    explicit ScopedRandomSource(std::unique_ptr<RandomSource> s) { Random::setSource(std::move(s)); }
    ~ScopedRandomSource() { Random::setSource(nullptr); }
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;
};

}  // namespace engine
