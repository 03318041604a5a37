/*
 * Guards the scrolled-out part of a list by testing one touch twice, first in the layer's own
 * space and then in the window space of the scroll view that is its parent.
 */
#include "shell/XYCLayer.h"

#include "engine/scene/ScrollView.h"

XYCLayer* XYCLayer::create(int priority) {
    return engine::makeAutoreleased<XYCLayer>(priority);
}

bool XYCLayer::init(int priority) {
    if (!engine::Layer::init()) return false;
    setTouchPriority(priority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool XYCLayer::onTouchBegan(const engine::Touch& touch) {
    // Without a scroll view as parent there is no window to compare with, so the touch is let
    // through.
    auto* view = dynamic_cast<engine::ScrollView*>(getParent());
    if (!view) return false;
    const engine::Size& size = getContentSize();
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(touch.getLocation())))
        return false;
    const engine::Size& window = view->getViewSize();
    const engine::Rect visible{0, 0, window.width, window.height};
    return !visible.containsPoint(view->convertToNodeSpace(touch.getLocation()));
}
