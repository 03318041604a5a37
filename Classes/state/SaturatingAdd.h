#pragma once
// Saved numbers are int; sums taken from outside input (host totals, rewards) must not wrap.
#include <algorithm>
#include <cstdint>
#include <limits>

// value + delta computed in 64 bits and held within the int range.
inline int saturatingAdd(int64_t value, int64_t delta) {
    return static_cast<int>(
        std::clamp<int64_t>(value + delta, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
