#pragma once
// Timed actions on a node's position, scale, rotation, opacity and colour, plus the
// composites (sequence, spawn, repeat). Every create() returns an autoreleased action.
// Main thread only.
#include "engine/actions/Action.h"
#include "engine/base/Math.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Moves from the position at start to `to`.
class MoveTo : public ActionInterval {
  public:
    MoveTo(float duration, Vec2 to) : ActionInterval(duration), m_to(to) {}
    static MoveTo* create(float duration, Vec2 to) { return makeAction<MoveTo>(duration, to); }
    MoveTo* clone() const override { return create(m_duration, m_to); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 m_from, m_to;
};

// Moves by `delta` from the position at start.
class MoveBy : public MoveTo {
  public:
    MoveBy(float duration, Vec2 delta) : MoveTo(duration, {}), m_delta(delta) {}
    static MoveBy* create(float duration, Vec2 delta) { return makeAction<MoveBy>(duration, delta); }
    MoveBy* clone() const override { return create(m_duration, m_delta); }
    MoveBy* reverse() const override { return create(m_duration, -m_delta); }
    void startWithTarget(Node* target) override;

  private:
    Vec2 m_delta;
};

class ScaleTo : public ActionInterval {
  public:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), m_toX(sx), m_toY(sy) {}
    static ScaleTo* create(float duration, float s) { return create(duration, s, s); }
    static ScaleTo* create(float duration, float sx, float sy) {
        return makeAction<ScaleTo>(duration, sx, sy);
    }
    ScaleTo* clone() const override { return create(m_duration, m_toX, m_toY); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float m_fromX = 1, m_fromY = 1, m_toX, m_toY;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleTo {
  public:
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, 1, 1), m_byX(sx), m_byY(sy) {}
    static ScaleBy* create(float duration, float s) { return create(duration, s, s); }
    static ScaleBy* create(float duration, float sx, float sy) {
        return makeAction<ScaleBy>(duration, sx, sy);
    }
    ScaleBy* clone() const override { return create(m_duration, m_byX, m_byY); }
    // Null (with a log line) when a factor is 0.
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

  private:
    float m_byX, m_byY;
};

// Turns straight from the rotation at start to `degrees` (clockwise positive), no wrapping.
class RotateTo : public ActionInterval {
  public:
    RotateTo(float duration, float degrees) : ActionInterval(duration), m_to(degrees) {}
    static RotateTo* create(float duration, float degrees) { return makeAction<RotateTo>(duration, degrees); }
    RotateTo* clone() const override { return create(m_duration, m_to); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float m_from = 0, m_to;
};

class RotateBy : public RotateTo {
  public:
    RotateBy(float duration, float degrees) : RotateTo(duration, 0), m_by(degrees) {}
    static RotateBy* create(float duration, float degrees) { return makeAction<RotateBy>(duration, degrees); }
    RotateBy* clone() const override { return create(m_duration, m_by); }
    RotateBy* reverse() const override { return create(m_duration, -m_by); }
    void startWithTarget(Node* target) override;

  private:
    float m_by;
};

// Changes the node's own opacity from its value at start to `opacity`.
class FadeTo : public ActionInterval {
  public:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), m_to(opacity) {}
    static FadeTo* create(float duration, uint8_t opacity) { return makeAction<FadeTo>(duration, opacity); }
    FadeTo* clone() const override { return create(m_duration, m_to); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    uint8_t m_from = 255, m_to;
};

class FadeIn : public FadeTo {
  public:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    static FadeIn* create(float duration) { return makeAction<FadeIn>(duration); }
    FadeIn* clone() const override { return create(m_duration); }
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
  public:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    static FadeOut* create(float duration) { return makeAction<FadeOut>(duration); }
    FadeOut* clone() const override { return create(m_duration); }
    FadeTo* reverse() const override { return FadeIn::create(m_duration); }
};

// Changes the node's own colour from its value at start to `to`.
class TintTo : public ActionInterval {
  public:
    TintTo(float duration, Color3B to) : ActionInterval(duration), m_to(to) {}
    static TintTo* create(float duration, Color3B to) { return makeAction<TintTo>(duration, to); }
    TintTo* clone() const override { return create(m_duration, m_to); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Color3B m_from, m_to;
};

// A cubic curve from the start position through two control points to the end point.
struct BezierConfig {
    Vec2 controlPoint1, controlPoint2, endPosition;
};

// Control and end points in parent space.
class BezierTo : public ActionInterval {
  public:
    BezierTo(float duration, const BezierConfig& config) : ActionInterval(duration), m_config(config) {}
    static BezierTo* create(float duration, const BezierConfig& config) {
        return makeAction<BezierTo>(duration, config);
    }
    BezierTo* clone() const override { return create(m_duration, m_config); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    BezierConfig m_config; // as given
    Vec2 m_from;
    BezierConfig m_path; // absolute, fixed at start
};

// Control and end points relative to the position at start.
class BezierBy : public BezierTo {
  public:
    using BezierTo::BezierTo;
    static BezierBy* create(float duration, const BezierConfig& config) {
        return makeAction<BezierBy>(duration, config);
    }
    BezierBy* clone() const override { return create(m_duration, m_config); }
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

class DelayTime : public ActionInterval {
  public:
    using ActionInterval::ActionInterval;
    static DelayTime* create(float duration) { return makeAction<DelayTime>(duration); }
    DelayTime* clone() const override { return create(m_duration); }
    DelayTime* reverse() const override { return create(m_duration); }
    void update(float) override {}
};

// Runs its actions one after the other; time left over when one ends goes to the next,
// and zero-length steps (call-backs) run in the frame they are reached. Null entries are skipped.
class Sequence : public ActionInterval {
  public:
    explicit Sequence(std::vector<FiniteTimeAction*> actions);
    ~Sequence() override;
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    // Null when a step has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Moves forward only: steps already finished stay finished.
    void update(float t) override;

  private:
    std::vector<FiniteTimeAction*> actions() const;
    struct Step {
        FiniteTimeAction* action; // retained
        double start;             // seconds into the sequence
    };
    std::vector<Step> m_steps;
    std::size_t m_current = 0;
    bool m_currentStarted = false;
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    explicit Spawn(std::vector<FiniteTimeAction*> actions);
    ~Spawn() override;
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::vector<FiniteTimeAction*> m_actions; // retained
    std::vector<bool> m_finished;
};

// Runs an action `times` times in a row, restarting it from the target's state each time.
class Repeat : public ActionInterval {
  public:
    Repeat(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return m_inner; }

  private:
    FiniteTimeAction* m_inner; // retained
    unsigned m_times;
    unsigned m_loopsDone = 0;
    bool m_innerRunning = false;
};

// Runs an action again and again until stopped; left-over time goes into the next round.
class RepeatForever : public Action {
  public:
    explicit RepeatForever(ActionInterval* action);
    ~RepeatForever() override;
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    ActionInterval* getInnerAction() const { return m_inner; }

  private:
    ActionInterval* m_inner; // retained
};

} // namespace engine
