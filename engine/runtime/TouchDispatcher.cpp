/*
 * Routes each touch event to the handlers that claimed the touch when it began. A began event
 * walks the sorted handlers and stores the touch with its claimers; later events find it by id and
 * go to those claimers alone. m_dispatchDepth counts running dispatches, nested ones included, and
 * while it is above zero m_handlers is neither resized nor reordered. Additions, removals and
 * priority changes are noted in the pending list and two flags, and afterDispatch applies them
 * when the outermost dispatch ends.
 */
#include "engine/runtime/TouchDispatcher.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {

// Shared between the handler lists and the claimers of touches, so setting `removed` once is seen
// by all of them, and the callbacks stay alive until the last holder lets go.
struct TouchDispatcher::Handler {
    TouchHandlerId id;
    Ref* owner;
    int priority;
    uint64_t order; // registration order, the tie-break at equal priority
    bool swallows;
    TouchCallbacks callbacks;
    bool removed = false;
};

// A touch in progress, with its claimers in the order they were served.
struct TouchDispatcher::ActiveTouch {
    Touch touch;
    std::vector<std::shared_ptr<Handler>> claimers;
};

namespace {
struct OwnerGuard {
    Ref* owner;
    explicit OwnerGuard(Ref* o) : owner(o) {
        if (owner) owner->retain();
    }
    ~OwnerGuard() {
        if (owner) owner->release();
    }
};
} // namespace

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

TouchHandlerId TouchDispatcher::addTargetedHandler(Ref* owner, int priority, bool swallows,
                                                   TouchCallbacks callbacks) {
    auto handler = std::make_shared<Handler>(
        Handler{m_nextId++, owner, priority, m_nextOrder++, swallows, std::move(callbacks)});
    TouchHandlerId id = handler->id;
    // beginTouch is walking m_handlers by index, so a newcomer has to wait until afterDispatch.
    if (m_dispatchDepth > 0) {
        m_pendingHandlers.push_back(std::move(handler));
    } else {
        m_handlers.push_back(std::move(handler));
        sortHandlers();
    }
    return id;
}

void TouchDispatcher::removeHandler(TouchHandlerId id) {
    for (auto* list : {&m_handlers, &m_pendingHandlers})
        for (auto& h : *list)
            if (h->id == id) h->removed = m_hasRemoved = true;
    afterDispatch();
}

void TouchDispatcher::removeHandler(const Ref* owner) {
    for (auto* list : {&m_handlers, &m_pendingHandlers})
        for (auto& h : *list)
            if (h->owner == owner) h->removed = m_hasRemoved = true;
    afterDispatch();
}

void TouchDispatcher::removeAllHandlers() {
    for (auto* list : {&m_handlers, &m_pendingHandlers})
        for (auto& h : *list)
            h->removed = m_hasRemoved = true;
    afterDispatch();
}

void TouchDispatcher::setPriority(TouchHandlerId id, int priority) {
    for (auto* list : {&m_handlers, &m_pendingHandlers})
        for (auto& h : *list)
            if (h->id == id && h->priority != priority) {
                h->priority = priority;
                // A fresh order puts the handler behind those already at the new priority. If A
                // has order 1 and B order 2, both at priority 0, moving A to 5 and back to 0 gives
                // it order 4, so B is served first.
                h->order = m_nextOrder++;
                m_needsSort = true;
            }
    afterDispatch();
}

bool TouchDispatcher::hasHandler(const Ref* owner) const {
    for (auto* list : {&m_handlers, &m_pendingHandlers})
        for (auto& h : *list)
            if (h->owner == owner && !h->removed) return true;
    return false;
}

std::size_t TouchDispatcher::handlerCount() const {
    std::size_t n = 0;
    for (auto* list : {&m_handlers, &m_pendingHandlers})
        for (auto& h : *list)
            n += !h->removed;
    return n;
}

void TouchDispatcher::sortHandlers() {
    // std::sort is not stable, but no two handlers share an order number, so the result is fully
    // determined.
    std::sort(m_handlers.begin(), m_handlers.end(), [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
    });
    m_needsSort = false;
}

// Applies what was changed during a dispatch once no dispatch is running.
void TouchDispatcher::afterDispatch() {
    // Also called straight after a removal or priority change, which then takes effect at once if
    // nothing is being dispatched.
    if (m_dispatchDepth > 0) return;
    if (m_hasRemoved) {
        auto gone = [](const std::shared_ptr<Handler>& h) { return h->removed; };
        // Removed handlers are dropped before the pending ones are merged, so one that was added
        // and removed within the same dispatch never reaches the serving list.
        std::erase_if(m_handlers, gone);
        std::erase_if(m_pendingHandlers, gone);
        for (auto& t : m_touches)
            std::erase_if(t.claimers, gone);
        m_hasRemoved = false;
    }
    if (!m_pendingHandlers.empty()) {
        for (auto& h : m_pendingHandlers)
            m_handlers.push_back(std::move(h));
        m_pendingHandlers.clear();
        m_needsSort = true;
    }
    if (m_needsSort) sortHandlers();
}

void TouchDispatcher::beginTouch(ActiveTouch& active) {
    // m_handlers does not change while dispatching, so indexing is safe.
    for (std::size_t i = 0, n = m_handlers.size(); i < n; ++i) {
        const std::shared_ptr<Handler>& handler = m_handlers[i];
        if (handler->removed || !handler->callbacks.began) continue;
        bool claimed;
        {
            OwnerGuard guard(handler->owner);
            claimed = handler->callbacks.began(active.touch);
        }
        // Checked after the guard has released the owner, since both the callback and the owner's
        // destruction may remove the handler. A removed handler does not claim the touch, and its
        // swallowing does not hide it from the others.
        if (!claimed || handler->removed) continue;
        active.claimers.push_back(handler);
        if (handler->swallows) return;
    }
}

void TouchDispatcher::deliver(ActiveTouch& active, TouchPhase phase) {
    // A copy: the claimers list belongs to a touch that may end during a callback.
    std::vector<std::shared_ptr<Handler>> claimers = active.claimers;
    Touch touch = active.touch;
    for (const auto& handler : claimers) {
        // An earlier claimer's callback may have removed this one during the same event.
        if (handler->removed) continue;
        const auto& cb = phase == TouchPhase::Moved   ? handler->callbacks.moved
                         : phase == TouchPhase::Ended ? handler->callbacks.ended
                                                      : handler->callbacks.cancelled;
        if (!cb) continue;
        OwnerGuard guard(handler->owner);
        cb(touch);
    }
}

void TouchDispatcher::dispatch(int touchId, TouchPhase phase, Vec2 location) {
    auto find = [&] {
        return std::find_if(m_touches.begin(), m_touches.end(),
                            [&](const ActiveTouch& t) { return t.touch.m_id == touchId; });
    };
    ++m_dispatchDepth;
    auto it = find();
    if (phase == TouchPhase::Began) {
        if (it != m_touches.end()) {
            ENGINE_LOGW("touch %d began again before it ended; cancelling the old one", touchId);
            // Taken out of m_touches before its callbacks run, so a nested dispatch for the same
            // finger does not find the old touch.
            ActiveTouch old = std::move(*it);
            m_touches.erase(it);
            deliver(old, TouchPhase::Cancelled);
        }
        ActiveTouch active;
        active.touch.m_id = touchId;
        active.touch.m_location = active.touch.m_previous = active.touch.m_start = location;
        beginTouch(active);
        // A touch nobody claimed is not stored, so its later moves and end find nothing and are
        // ignored. Storing happens before afterDispatch, which lets the clean-up there also reach
        // the claimers of this new touch.
        if (!active.claimers.empty()) m_touches.push_back(std::move(active));
    } else if (it != m_touches.end()) {
        // Previous takes the last delivered location, so getDelta covers just this step: from (10,
        // 0) to (14, 0) it gives (4, 0).
        it->touch.m_previous = it->touch.m_location;
        it->touch.m_location = location;
        if (phase == TouchPhase::Moved) {
            deliver(*it, phase);
        } else {
            ActiveTouch done = std::move(*it);
            m_touches.erase(it);
            deliver(done, phase);
        }
    }
    --m_dispatchDepth;
    afterDispatch();
}

std::size_t TouchDispatcher::activeTouchCount() const {
    return m_touches.size();
}

void TouchDispatcher::cancelAll() {
    std::vector<ActiveTouch> touches;
    // Swapping leaves m_touches empty before the first callback, so a touch that begins during the
    // cancelling is kept and not cancelled with the rest. Each touch is cancelled at its last
    // known location.
    touches.swap(m_touches);
    ++m_dispatchDepth;
    for (auto& t : touches)
        deliver(t, TouchPhase::Cancelled);
    --m_dispatchDepth;
    afterDispatch();
}

} // namespace engine
