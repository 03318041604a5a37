#include "engine/scene/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(Handler handler) {
    return makeAutoreleased<MenuItem>(std::move(handler));
}

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
}

bool MenuItem::init(Handler handler) {
    if (!Node::init()) return false;
    m_handler = std::move(handler);
    return true;
}

void MenuItem::activate() {
    if (!m_enabled || !m_handler) return;
    // The handler may remove the item (a close button); keep it and the handler alive until it returns.
    RefPtr<MenuItem> keep(this);
    Handler handler = m_handler;
    handler(this);
}

} // namespace engine
