#pragma once
// A control that fires a handler when activated: enabled and selected flags plus the
// handler, which receives the item. Kinds decide when to activate (their own touch
// handling) and what selected looks like. Main thread only.
#include "engine/scene/Node.h"

#include <functional>

namespace engine {

class MenuItem : public Node {
  public:
    using Handler = std::function<void(MenuItem*)>;

    static MenuItem* create(Handler handler = {});
    MenuItem();
    bool init() override { return init(Handler{}); }
    bool init(Handler handler);

    // A member function of `target` as the handler (the target is not retained).
    template <class T> void setTarget(T* target, void (T::*handler)(MenuItem*)) {
        setHandler([target, handler](MenuItem* item) { (target->*handler)(item); });
    }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    bool hasHandler() const { return bool(m_handler); }

    // Calls the handler with this item when enabled; the item stays alive meanwhile.
    virtual void activate();
    // The press look on and off.
    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

  private:
    Handler m_handler;
    bool m_enabled = true;
    bool m_selected = false;
};

} // namespace engine
