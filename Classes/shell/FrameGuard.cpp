#include "shell/FrameGuard.h"

#include "core/GameSession.h"

#include "engine/runtime/Director.h"

#include <cstdint>

bool takeFrameForOpening() {
    // The director's frame count only grows, so a frame once taken never comes back.
    uint64_t& taken = GameSession::current().openingFrame;
    const uint64_t frame = engine::Director::instance().getTotalFrames();
    if (frame == taken) return false;
    taken = frame;
    return true;
}
