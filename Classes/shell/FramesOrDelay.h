#pragma once
// The frames of an effect ("prefix%0*d.png", see MFUtils::createAni), or, when its sheet is
// missing, a delay just as long: a sequence built around the effect keeps its timing either way.
// Main thread only.
#include <string_view>

namespace engine {
class FiniteTimeAction;
}

engine::FiniteTimeAction* framesOrDelay(std::string_view prefix, int first, int count, float delay,
                                        int digits = 4, int step = 1);
