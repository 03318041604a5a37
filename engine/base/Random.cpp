/*
 * Keeps two independent generators, a 48-bit linear congruential one and a 256-bit one whose state
 * is filled by splitmix(). The fixed flag only blocks srand48(); draws advance their stream either
 * way.
 */
#include "engine/base/Random.h"

#include <random>

namespace engine {
namespace {
constexpr uint64_t kMask48 = (1ULL << 48) - 1;

uint64_t splitmix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

Random& Random::instance() {
    static Random random;
    return random;
}

Random::Random() {
    std::random_device device;
    seedArc((uint64_t(device()) << 32) ^ device());
}

void Random::seedArc(uint64_t seed) {
    // splitmix moves seed on at each step, so the four words cannot all be zero, a state
    // xoshiro256** would never leave.
    for (auto& word : m_arc)
        word = splitmix(seed);
}

void Random::srand48(long seed) {
    if (m_fixed) return;
    m_x48 = ((uint64_t(uint32_t(seed)) << 16) | 0x330E) & kMask48;
}

long Random::lrand48() {
    m_x48 = (m_x48 * 0x5DEECE66DULL + 0xB) & kMask48;
    return static_cast<long>(m_x48 >> 17);
}

uint32_t Random::arc4random() {
    // xoshiro256**
    uint64_t* s = m_arc;
    uint64_t result = rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return static_cast<uint32_t>(result >> 32);
}

uint32_t Random::arc4randomUniform(uint32_t bound) {
    if (bound < 2) return 0;
    // This is 2^32 mod bound. Draws below it are thrown away so that the rest divide evenly: bound
    // 3 gives 1, and dropping 0 leaves 2^32 - 1 values, a multiple of 3.
    uint32_t floor = static_cast<uint32_t>(-bound) % bound;
    for (;;) {
        uint32_t r = arc4random();
        if (r >= floor) return r % bound;
    }
}

void Random::fixSeed(uint64_t seed) {
    // srand48() returns early while m_fixed is set, so clearing it first lets a second fixSeed()
    // take effect.
    m_fixed = false;
    srand48(static_cast<long>(seed));
    seedArc(seed);
    m_fixed = true;
}

Random::Snapshot Random::snapshot() const {
    return {m_x48, {m_arc[0], m_arc[1], m_arc[2], m_arc[3]}, m_fixed};
}

void Random::restore(const Snapshot& snapshot) {
    m_x48 = snapshot.x48;
    for (int i = 0; i < 4; ++i)
        m_arc[i] = snapshot.arc[i];
    m_fixed = snapshot.fixed;
}

void Random::unfixSeed() {
    m_fixed = false;
}

} // namespace engine
