/*
 * Adds a touch priority to the engine's scroll view and leaves touches unswallowed, both set only
 * after the base init has succeeded.
 */
#include "shell/XYScrollView.h"

XYScrollView* XYScrollView::create(int priority, const engine::Size& size, engine::Node* container) {
    return engine::makeAutoreleased<XYScrollView>(priority, size, container);
}

bool XYScrollView::init(int priority, const engine::Size& size, engine::Node* container) {
    if (!engine::ScrollView::init(size, container)) return false;
    setTouchPriority(priority);
    setSwallowsTouches(false);
    return true;
}
