#pragma once
// Actions that happen at once: visibility, placement, removal and call-backs.
// Each create() returns an autoreleased action. Main thread only.
#include "engine/actions/Action.h"
#include "engine/base/Math.h"

#include <functional>

namespace engine {

class Show : public ActionInstant {
  public:
    static Show* create() { return makeAction<Show>(); }
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
    void update(float) override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create() { return makeAction<Hide>(); }
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override { return Show::create(); }
    void update(float) override;
};

class Place : public ActionInstant {
  public:
    explicit Place(Vec2 position) : m_position(position) {}
    static Place* create(Vec2 position) { return makeAction<Place>(position); }
    Place* clone() const override { return create(m_position); }
    void update(float) override;

  private:
    Vec2 m_position;
};

// Takes the target out of its parent, with clean-up by default (its actions and timers stop).
class RemoveSelf : public ActionInstant {
  public:
    explicit RemoveSelf(bool cleanup) : m_cleanup(cleanup) {}
    static RemoveSelf* create(bool cleanup = true) { return makeAction<RemoveSelf>(cleanup); }
    RemoveSelf* clone() const override { return create(m_cleanup); }
    void update(float) override;

  private:
    bool m_cleanup;
};

// Calls a function; the node and data variants hand it the target (and a pointer given at creation).
class CallFunc : public ActionInstant {
  public:
    explicit CallFunc(std::function<void()> fn) : m_fn(std::move(fn)) {}
    static CallFunc* create(std::function<void()> fn) { return makeAction<CallFunc>(std::move(fn)); }
    CallFunc* clone() const override { return create(m_fn); }
    void update(float) override;

  private:
    std::function<void()> m_fn;
};

class CallFuncN : public ActionInstant {
  public:
    explicit CallFuncN(std::function<void(Node*)> fn) : m_fn(std::move(fn)) {}
    static CallFuncN* create(std::function<void(Node*)> fn) { return makeAction<CallFuncN>(std::move(fn)); }
    CallFuncN* clone() const override { return create(m_fn); }
    void update(float) override;

  private:
    std::function<void(Node*)> m_fn;
};

class CallFuncND : public ActionInstant {
  public:
    CallFuncND(std::function<void(Node*, void*)> fn, void* data) : m_fn(std::move(fn)), m_data(data) {}
    static CallFuncND* create(std::function<void(Node*, void*)> fn, void* data) {
        return makeAction<CallFuncND>(std::move(fn), data);
    }
    CallFuncND* clone() const override { return create(m_fn, m_data); }
    void update(float) override;

  private:
    std::function<void(Node*, void*)> m_fn;
    void* m_data;
};

} // namespace engine
