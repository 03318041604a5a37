/*
 * Keeps back-key callbacks in the order they were added and offers a press to them from the last
 * to the first until one returns true. Removal only marks an entry; purge erases marked entries
 * once no dispatch is running, so a callback can remove its own handler while it is being worked
 * on.
 */
#include "engine/runtime/KeypadDispatcher.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {

KeypadHandlerId KeypadDispatcher::addBackHandler(Ref* owner, std::function<bool()> onBack) {
    KeypadHandlerId id = m_nextId++;
    m_handlers.push_back({id, owner, std::move(onBack)});
    return id;
}

void KeypadDispatcher::removeHandler(KeypadHandlerId id) {
    for (auto& h : m_handlers)
        if (h.id == id) h.removed = true;
    purge();
}

void KeypadDispatcher::removeHandler(const Ref* owner) {
    for (auto& h : m_handlers)
        if (h.owner == owner) h.removed = true;
    purge();
}

bool KeypadDispatcher::hasHandler(const Ref* owner) const {
    return std::any_of(m_handlers.begin(), m_handlers.end(),
                       [&](const Handler& h) { return h.owner == owner && !h.removed; });
}

// Does nothing while the depth is above zero; the outermost dispatchBack calls it again once the
// depth is back to 0.
void KeypadDispatcher::purge() {
    if (m_dispatchDepth == 0) std::erase_if(m_handlers, [](const Handler& h) { return h.removed; });
}

bool KeypadDispatcher::dispatchBack() {
    // A snapshot of who is registered now; the flag check skips any removed meanwhile.
    std::vector<KeypadHandlerId> ids;
    ids.reserve(m_handlers.size());
    for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it)
        ids.push_back(it->id);
    ++m_dispatchDepth;
    bool handled = false;
    // Handlers 1, 2, 3 are tried as 3, 2, 1; if 3 returns false and 2 true, 1 is not called. Each
    // id is looked up afresh because a callback that adds a handler can reallocate the vector.
    for (KeypadHandlerId id : ids) {
        auto it =
            std::find_if(m_handlers.begin(), m_handlers.end(), [&](const Handler& h) { return h.id == id; });
        if (it == m_handlers.end() || it->removed || !it->onBack) continue;
        // Copies: the list may grow (and move) while the handler runs.
        Ref* owner = it->owner;
        std::function<bool()> onBack = it->onBack;
        if (owner) owner->retain();
        handled = onBack();
        if (owner) owner->release();
        if (handled) break;
    }
    --m_dispatchDepth;
    purge();
    return handled;
}

} // namespace engine
