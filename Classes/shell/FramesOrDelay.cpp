/*
 * Tries the frame animation first and returns a delay when no animation, no frames or no action
 * comes of it.
 */
#include "shell/FramesOrDelay.h"

#include "shell/MFUtils.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"

engine::FiniteTimeAction* framesOrDelay(std::string_view prefix, int first, int count, float delay,
                                        int digits, int step) {
    if (engine::Animation* animation = MFUtils::createAni(prefix, first, count, delay, digits, step))
        if (!animation->frames().empty())
            if (engine::Animate* animate = engine::Animate::create(animation)) return animate;
    // Ten frames at 0.1 s give one second.
    return engine::DelayTime::create(delay * static_cast<float>(count));
}
