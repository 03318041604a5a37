#include "shell/FrameGuard.h"

#include "engine/runtime/Director.h"

#include <cstdint>
#include <limits>

bool takeFrameForOpening() {
    // The director's frame count only grows, so a frame once taken never comes back.
    static uint64_t taken = std::numeric_limits<uint64_t>::max();
    const uint64_t frame = engine::Director::instance().getTotalFrames();
    if (frame == taken) return false;
    taken = frame;
    return true;
}
