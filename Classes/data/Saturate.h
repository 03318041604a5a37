#pragma once
// Game numbers are int; values worked out in 64 bits (sums, products, outside input) are held
// within the int range instead of wrapping.
#include <algorithm>
#include <cstdint>
#include <limits>

inline int saturateToInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
