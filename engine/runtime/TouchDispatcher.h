#pragma once
// Hands touches to targeted handlers. Lower priority numbers are served first, equal
// priorities in order of registration. A handler claims a touch by returning true from
// `began`; only claimers get that touch's moves, end or cancel. A swallowing claimer hides
// the touch from the handlers after it. Handlers added during a dispatch start with the next
// touch; removed ones get nothing more. The owner is retained while its callback runs, so a
// callback may remove its own node. Main thread only.
#include "engine/backend/Backend.h"
#include "engine/base/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Ref;

// One finger, in design units with y up.
class Touch {
  public:
    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }

  private:
    friend class TouchDispatcher;
    int m_id = 0;
    Vec2 m_location, m_previous, m_start;
};

struct TouchCallbacks {
    std::function<bool(const Touch&)> began; // true claims the touch
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;
};

using TouchHandlerId = uint64_t;

class TouchDispatcher {
  public:
    TouchDispatcher();
    ~TouchDispatcher();

    // Registers a handler owned by `owner` (not retained; remove it before the owner goes).
    TouchHandlerId addTargetedHandler(Ref* owner, int priority, bool swallows, TouchCallbacks callbacks);
    void removeHandler(TouchHandlerId id);
    // Removes every handler of the owner.
    void removeHandler(const Ref* owner);
    void removeAllHandlers();
    // Moves the handler in the serving order, as if registered now at the new priority.
    void setPriority(TouchHandlerId id, int priority);
    bool hasHandler(const Ref* owner) const;
    std::size_t handlerCount() const;

    // Delivers one touch event (design units). A began for a finger already down cancels
    // the old touch first; moves and ends of unknown fingers are ignored.
    void dispatch(int touchId, TouchPhase phase, Vec2 location);
    // Cancels every touch in progress (the app went to the background).
    void cancelAll();
    std::size_t activeTouchCount() const;

  private:
    struct Handler;
    struct ActiveTouch;
    void beginTouch(ActiveTouch& touch);
    void deliver(ActiveTouch& touch, TouchPhase phase);
    void afterDispatch();
    void sortHandlers();

    std::vector<std::shared_ptr<Handler>> m_handlers;        // serving order
    std::vector<std::shared_ptr<Handler>> m_pendingHandlers; // added during a dispatch
    std::vector<ActiveTouch> m_touches;
    uint64_t m_nextId = 1;
    uint64_t m_nextOrder = 1;
    int m_dispatchDepth = 0;
    bool m_needsSort = false;
    bool m_hasRemoved = false;
};

} // namespace engine
