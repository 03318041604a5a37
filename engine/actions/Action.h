#pragma once
// Timed and instant changes to a node, stepped by the action manager once per frame.
// Timing rule: an action of duration d finishes on the first frame whose accumulated
// time reaches d and lands exactly on its end value. Main thread only.
#include "engine/base/Ref.h"

#include <utility>

namespace engine {

class Node;

// Times within this of an end count as reached, so float frame deltas land on their frame.
inline constexpr double kTimeEpsilon = 1e-5;

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // A fresh, unstarted copy with the same parameters (autoreleased).
    virtual Action* clone() const = 0;
    // The action that undoes this one (autoreleased); null with a log line where there is none.
    virtual Action* reverse() const;
    virtual bool isDone() const = 0;
    // Called once before the first step. The target is not retained: a node owns its actions.
    virtual void startWithTarget(Node* target);
    // Ends the action (done or interrupted); the target is forgotten.
    virtual void stop();
    // Advances the action by dt seconds.
    virtual void step(float dt) = 0;

    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

  protected:
    Node* m_target = nullptr;
    int m_tag = kInvalidTag;
};

// An action with a known length; composites and eases drive it through update(t).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return m_duration; }
    // Applies the state at progress t: 0 the start, 1 exactly the end (eases may pass values outside).
    virtual void update(float t) = 0;
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

  protected:
    explicit FiniteTimeAction(float duration) : m_duration(duration < 0 ? 0 : duration) {}
    float m_duration;
};

// Base of everything that takes time; derive and override update(t) (and startWithTarget
// to capture start values).
class ActionInterval : public FiniteTimeAction {
  public:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    double getElapsed() const { return m_elapsed; }

  protected:
    // 1 exactly once the duration is reached.
    float progress() const;
    double m_elapsed = 0;
};

// Happens at once: the step it first gets applies it and finishes.
class ActionInstant : public FiniteTimeAction {
  public:
    ActionInstant() : FiniteTimeAction(0) {}
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

  private:
    bool m_done = false;
};

// Allocates an action the way every create() does (autoreleased).
template <class T, class... Args> T* makeAction(Args&&... args) {
    T* action = new T(std::forward<Args>(args)...);
    action->autorelease();
    return action;
}

} // namespace engine
