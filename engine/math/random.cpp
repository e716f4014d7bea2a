// The process-wide random stream, ids and the vector-math generator's compound draws.

#include <cassert>
#include <cstdio>
#include <random>

#include "engine/math/guid.h"
#include "engine/math/random.h"
#include "engine/math/vecmath.h"

namespace engine {

// Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing by 2^24 - 1 rather than
// 2^24 makes the largest draw exactly 1.
float RandomSource::value() { return static_cast<float>(nextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

int RandomSource::range(int minInclusive, int maxExclusive) {
    // An empty range returns before drawing, so it leaves the stream where it was.
    if (minInclusive == maxExclusive) return minInclusive;
    const bool reversed = maxExclusive < minInclusive;
    const int64_t lo = reversed ? maxExclusive : minInclusive;
    const int64_t hi = reversed ? minInclusive : maxExclusive;
    const uint64_t span = static_cast<uint64_t>(hi - lo);
    // Scales a 32-bit draw to [0, span) by keeping the high half of the product: for range(0, 10)
    // a draw of 0x80000000 gives 5. Widening to 64 bits keeps both hi - lo and the product from
    // overflowing, even for the full int range. For range(5, 2) the span is 3, so the offsets 0 to
    // 2 yield 5, 4 or 3.
    const int64_t offset = static_cast<int64_t>((static_cast<uint64_t>(nextU32()) * span) >> 32);
    // Reversed ranges draw from (maxExclusive, minInclusive].
    return static_cast<int>(reversed ? hi - offset : lo + offset);
}

float RandomSource::range(float min, float max) { return min + (max - min) * value(); }

void DefaultRandomSource::setSeed(uint32_t seed) {
    uint64_t z = seed;
    for (uint32_t& s : s_) {
        // The counter steps before it is mixed, so a seed of 0 also gives well-spread words.
        z += 0x9e3779b97f4a7c15ull;
        uint64_t v = z;
        v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ull;
        v = (v ^ (v >> 27)) * 0x94d049bb133111ebull;
        s = static_cast<uint32_t>(v ^ (v >> 31));
    }
    // An all-zero state is a fixed point of the xorshift step and would produce 0 forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

// The words move along one place, and the oldest is mixed with the newest to form both the new
// s_[0] and the result.
uint32_t DefaultRandomSource::nextU32() {
    uint32_t t = s_[3];
    const uint32_t s = s_[0];
    s_[3] = s_[2];
    s_[2] = s_[1];
    s_[1] = s;
    t ^= t << 11;
    t ^= t >> 8;
    s_[0] = t ^ s ^ (s >> 19);
    return s_[0];
}

namespace {
// Built on first use, so draws made during static initialisation elsewhere find a stream.
// Returning the owning pointer by reference lets initState and setSource swap the object.
std::unique_ptr<RandomSource>& current() {
    static std::unique_ptr<RandomSource> s = std::make_unique<DefaultRandomSource>();
    return s;
}
}  // namespace

namespace Random {
// Replaces an injected source too, and a reference kept from source() dangles afterwards.
void initState(uint32_t seed) { current() = std::make_unique<DefaultRandomSource>(seed); }
void setSource(std::unique_ptr<RandomSource> source) {
    // The pointer is never left null here, which is why source() dereferences it unchecked.
    current() = source ? std::move(source) : std::make_unique<DefaultRandomSource>();
}
RandomSource& source() { return *current(); }

// Draws from the enclosing cube and rejects points outside the sphere, which keeps the density
// even; about 52% are accepted. A scripted source must eventually yield an accepted point or the
// loop won't end.
Vector3 insideUnitSphere() {
    for (;;) {
        const Vector3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}
Vector3 onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        // Redraws points within about 0.001 of the centre, since normalized() turns a nearly zero
        // vector into zero instead of a direction.
        if (p.sqrMagnitude() > 1e-6f) return p.normalized();
    }
}
Vector2 insideUnitCircle() {
    for (;;) {
        const Vector2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}
Quaternion rotation() {
    // Uniform rotation from three uniform draws (Shoemake).
    const float u1 = value(), u2 = value() * 2.0f * mathf::PI, u3 = value() * 2.0f * mathf::PI;
    // The squares of a and b sum to 1, so the quaternion is already unit length apart from
    // rounding.
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion::normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}
}  // namespace Random

Guid Guid::newGuid() {
    // Ids have their own generator, so seeding or replacing the Random stream neither repeats them
    // nor loses draws to them.
    static std::mt19937_64 gen{std::random_device{}()};
    static uint64_t counter = 0;
    Guid g;
    const uint64_t a = gen(), b = gen() ^ ++counter;
    for (int i = 0; i < 8; ++i) {
        g.bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(a >> (8 * i));
        g.bytes[static_cast<size_t>(8 + i)] = static_cast<uint8_t>(b >> (8 * i));
    }
    g.bytes[6] = static_cast<uint8_t>((g.bytes[6] & 0x0f) | 0x40);  // version 4
    g.bytes[8] = static_cast<uint8_t>((g.bytes[8] & 0x3f) | 0x80);  // variant 1
    return g;
}

std::string Guid::toString() const {
    // 32 hex digits, 4 hyphens and the terminating null.
    char buf[37];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return buf;
}

namespace vm {

void Random::initState(uint32_t seed) {
    assert(seed != 0 && "a xorshift seed of 0 never advances");
    state = seed != 0 ? seed : 1u;
    // Draws return the state before advancing, so without this step the first draw would be the
    // seed itself.
    nextState();
}

float3 Random::nextFloat3Direction() {
    // Uniform height plus uniform angle gives uniform directions, because a sphere's area between
    // two heights depends only on their distance.
    const float z = nextFloat() * 2.0f - 1.0f;
    const float r = std::sqrt(std::fmax(1.0f - z * z, 0.0f));
    const float phi = 2.0f * mathf::PI * nextFloat();
    return {std::cos(phi) * r, std::sin(phi) * r, z};
}

quaternion Random::nextQuaternionRotation() {
    const float3 rnd = nextFloat3(float3(0.0f), float3(2.0f * mathf::PI, 2.0f * mathf::PI, 1.0f));
    const float u1 = rnd.z;
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    Quaternion q(a * std::sin(rnd.x), a * std::cos(rnd.x), b * std::sin(rnd.y), b * std::cos(rnd.y));
    // q and -q are the same rotation; this picks the one with non-negative w.
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    return q;
}

}  // namespace vm
}  // namespace engine
