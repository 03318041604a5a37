#pragma once
// The game's two random sources behind one facade, so a seeded run repeats exactly.
//  - lrand48()/srand48(): the C library's 48-bit generator, reproduced bit for bit.
//  - arc4random(): uniform 32-bit draws; unpredictable by default, a seeded stream on request.
#include <cstdint>

namespace engine {

class Random {
  public:
    static Random& instance();

    void srand48(long seed);
    // Non-negative 31-bit value, as the C library's lrand48().
    long lrand48();
    uint32_t arc4random();
    // Uniform in [0, bound) without modulo bias; 0 when bound is 0.
    uint32_t arc4randomUniform(uint32_t bound);

    // Fixes both streams: lrand48 as after srand48(seed), arc4random from the same seed.
    // Once fixed, srand48 calls from game code are ignored so a replay stays on one stream.
    void fixSeed(uint64_t seed);
    void unfixSeed();
    bool isFixed() const { return m_fixed; }

    // Both streams as they stand, so a look-ahead can draw and then put them back.
    struct Snapshot {
        uint64_t x48;
        uint64_t arc[4];
        bool fixed;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot& snapshot);

  private:
    Random();
    uint64_t m_x48 = 0x1234ABCD330EULL;
    uint64_t m_arc[4] = {};
    bool m_fixed = false;
    void seedArc(uint64_t seed);
};

} // namespace engine
