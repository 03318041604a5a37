#pragma once
// Eases: wrap a timed action and bend its progress with a curve from Easing.h.
// Each factory returns an autoreleased ActionEase (null for a null inner action).
// Main thread only.
#include "engine/actions/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
  public:
    using Curve = float (*)(float t, float parameter);
    // `reverseCurve` is the mirror curve the reverse uses (in for out and the other way round).
    ActionEase(ActionInterval* inner, Curve curve, Curve reverseCurve, float parameter);
    ~ActionEase() override;
    static ActionEase* create(ActionInterval* inner, Curve curve, Curve reverseCurve, float parameter = 0);
    ActionEase* clone() const override;
    ActionEase* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner; }
    float getParameter() const { return m_parameter; }

  private:
    ActionInterval* m_inner; // retained
    Curve m_curve, m_reverseCurve;
    float m_parameter;
};

// Rate eases: progress raised to `rate` (in), to 1/rate (out), or both halves (in-out).
struct EaseIn {
    static ActionEase* create(ActionInterval* inner, float rate);
};
struct EaseOut {
    static ActionEase* create(ActionInterval* inner, float rate);
};
struct EaseInOut {
    static ActionEase* create(ActionInterval* inner, float rate);
};
struct EaseSineIn {
    static ActionEase* create(ActionInterval* inner);
};
struct EaseSineOut {
    static ActionEase* create(ActionInterval* inner);
};
struct EaseSineInOut {
    static ActionEase* create(ActionInterval* inner);
};
struct EaseExponentialIn {
    static ActionEase* create(ActionInterval* inner);
};
struct EaseExponentialOut {
    static ActionEase* create(ActionInterval* inner);
};
struct EaseExponentialInOut {
    static ActionEase* create(ActionInterval* inner);
};
struct EaseBackIn {
    static ActionEase* create(ActionInterval* inner);
};
struct EaseBackOut {
    static ActionEase* create(ActionInterval* inner);
};
struct EaseBackInOut {
    static ActionEase* create(ActionInterval* inner);
};
struct EaseBounceIn {
    static ActionEase* create(ActionInterval* inner);
};
struct EaseBounceOut {
    static ActionEase* create(ActionInterval* inner);
};
struct EaseBounceInOut {
    static ActionEase* create(ActionInterval* inner);
};
// Elastic eases swing past the end value; `period` is one swing as a share of the duration.
struct EaseElasticIn {
    static ActionEase* create(ActionInterval* inner, float period = 0.3f);
};
struct EaseElasticOut {
    static ActionEase* create(ActionInterval* inner, float period = 0.3f);
};
struct EaseElasticInOut {
    static ActionEase* create(ActionInterval* inner, float period = 0.3f);
};

} // namespace engine
