#pragma once
// The sailor standing in the sea on the loading screen and the mission map bobs up 15
// units and back, 0.9 s each way, forever. Main thread only.
#include "engine/actions/ActionInterval.h"

inline engine::RepeatForever* sailorBob() {
    return engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveBy::create(0.9f, {0, 15}),
        engine::MoveBy::create(0.9f, {0, -15}),
    }));
}
