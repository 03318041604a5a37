#include "InputPlayback.h"

#include "app/AppDelegate.h"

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
    }
}
