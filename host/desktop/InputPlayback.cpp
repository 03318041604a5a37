/*
 * Turns recorded input events into calls on the running game and walks a script frame by frame.
 * The caller owns the position, next, and both script functions move it past the events they take.
 * A Relaunch met by the frame player is only logged and passed over, so after the game ends
 * relaunchFollows has to be asked before another frame is played.
 */
#include "InputPlayback.h"

#include "app/AppDelegate.h"
#include "platform/host/DesktopHostBridge.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"

void playInputEvent(const engine::InputEvent& event) {
    engine::Director& director = engine::Director::instance();
    using Kind = engine::InputEvent::Kind;
    switch (event.kind) {
    case Kind::Down:
        director.touchDispatcher().dispatch(event.finger, engine::TouchPhase::Began, event.point);
        break;
    case Kind::Move:
        director.touchDispatcher().dispatch(event.finger, engine::TouchPhase::Moved, event.point);
        break;
    case Kind::Up:
        director.touchDispatcher().dispatch(event.finger, engine::TouchPhase::Ended, event.point);
        break;
    case Kind::Back:
        director.handleBackKey();
        break;
    case Kind::Background:
        director.enterBackground();
        break;
    case Kind::Foreground:
        director.enterForeground();
        break;
    case Kind::ContextLoss:
        if (director.recreateContext())
            AppDelegate::surfaceRecreated();
        else
            ENGINE_LOGW("input script: this backend has no GL context to lose");
        break;
    case Kind::Screenshot:
        break; // taken after the frame is drawn
    case Kind::Relaunch:
        ENGINE_LOGW("input script: relaunch while the game runs; ignored");
        break;
    }
}

// With events at frames 3, 5, 5 and 9 and next at 1, frame 5 plays two events, leaves next at 3
// and returns 1. Events of earlier frames that were not yet played are caught up first.
size_t playFrameEvents(const engine::InputScript& script, long frame, size_t& next) {
    const size_t first = next;
    for (; next < script.events.size() && script.events[next].frame <= frame; ++next)
        playInputEvent(script.events[next]);
    // Any other kind of host gives a null cast and is not waited for.
    if (next > first)
        if (auto* host = dynamic_cast<DesktopHostBridge*>(&HostBridge::instance())) host->waitForCallbacks();
    return first;
}

bool relaunchFollows(const engine::InputScript& script, size_t& next) {
    if (next >= script.events.size() || script.events[next].kind != engine::InputEvent::Kind::Relaunch)
        return false;
    ++next;
    return true;
}
