#pragma once
// Saved numbers are int; sums taken from outside input (host totals, rewards) must not wrap.
#include "data/Saturate.h"

// value + delta computed in 64 bits and held within the int range.
inline int saturatingAdd(int64_t value, int64_t delta) {
    return saturateToInt(value + delta);
}
