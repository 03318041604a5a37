#include "shell/NBSwaltLayer.h"

NBSwaltLayer* NBSwaltLayer::create(int priority) {
    return engine::makeAutoreleased<NBSwaltLayer>(priority);
}

bool NBSwaltLayer::init(int priority) {
    if (!engine::Layer::init()) return false;
    // The layer registers on entering the stage and drops out on leaving it, so a swallow
    // layer that is never added, or already removed, blocks nothing.
    setTouchPriority(priority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}
