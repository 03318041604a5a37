/*
 * Plays an interval action along a curve. The ease keeps its own clock with the inner action's
 * duration; its inherited step() calls update(), which bends the progress and passes it to the
 * inner action's update(). The inner action is started and stopped along with the ease but never
 * stepped here, so its own elapsed time stays unused. The factories at the end only pair a curve
 * with its counterpart for reverse() and check the parameter where there is one.
 */
#include "engine/actions/ActionEase.h"

#include "engine/actions/Easing.h"
#include "engine/base/Log.h"

namespace engine {

// `inner` is read at once for its duration, so it must not be null; create() filters that out.
ActionEase::ActionEase(ActionInterval* inner, Curve curve, Curve reverseCurve, float parameter)
    : ActionInterval(inner->getDuration()), m_inner(inner), m_curve(curve), m_reverseCurve(reverseCurve),
      m_parameter(parameter) {
    // Factories hand out autoreleased actions, so without this retain the inner action could be
    // freed before the ease runs. The destructor gives it back.
    m_inner->retain();
}

ActionEase::~ActionEase() {
    m_inner->release();
}

ActionEase* ActionEase::create(ActionInterval* inner, Curve curve, Curve reverseCurve, float parameter) {
    if (!inner) {
        ENGINE_LOGW("ease of a null action");
        return nullptr;
    }
    return makeAction<ActionEase>(inner, curve, reverseCurve, parameter);
}

ActionEase* ActionEase::clone() const {
    return create(m_inner->clone(), m_curve, m_reverseCurve, m_parameter);
}

ActionEase* ActionEase::reverse() const {
    ActionInterval* r = m_inner->reverse();
    // The two curves swap places, so an EaseIn of rate 2 reverses into easing::out at rate 2
    // around the reversed inner action, and reversing again restores the curve order. Null when
    // the inner action has no reverse.
    return r ? create(r, m_reverseCurve, m_curve, m_parameter) : nullptr;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    // A target is set only between start and stop, so a second stop, or one before any start, does
    // not reach the inner action.
    if (m_target) m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends are pinned so every eased action still lands exactly on its end value.
    m_inner->update(t <= 0 ? 0 : t >= 1 ? 1 : m_curve(t, m_parameter));
}

namespace {
// A rate or period of 0 or less would divide by zero; such input falls back to a plain value.
float checkedRate(float rate) {
    // Written as a test for "positive", so NaN takes the fallback as well.
    if (rate > 0) return rate;
    ENGINE_LOGW("ease rate %g is not positive; using 1", rate);
    return 1;
}
float checkedPeriod(float period) {
    if (period > 0) return period;
    ENGINE_LOGW("elastic period %g is not positive; using 0.3", period);
    return 0.3f;
}
} // namespace

ActionEase* EaseIn::create(ActionInterval* inner, float rate) {
    return ActionEase::create(inner, easing::in, easing::out, checkedRate(rate));
}
ActionEase* EaseOut::create(ActionInterval* inner, float rate) {
    return ActionEase::create(inner, easing::out, easing::in, checkedRate(rate));
}
ActionEase* EaseInOut::create(ActionInterval* inner, float rate) {
    // An in-out curve serves as its own counterpart, so reversing the ease changes only the inner
    // action.
    return ActionEase::create(inner, easing::inOut, easing::inOut, checkedRate(rate));
}
ActionEase* EaseSineIn::create(ActionInterval* inner) {
    return ActionEase::create(inner, easing::sineIn, easing::sineOut);
}
ActionEase* EaseSineOut::create(ActionInterval* inner) {
    return ActionEase::create(inner, easing::sineOut, easing::sineIn);
}
ActionEase* EaseSineInOut::create(ActionInterval* inner) {
    return ActionEase::create(inner, easing::sineInOut, easing::sineInOut);
}
ActionEase* EaseExponentialIn::create(ActionInterval* inner) {
    return ActionEase::create(inner, easing::exponentialIn, easing::exponentialOut);
}
ActionEase* EaseExponentialOut::create(ActionInterval* inner) {
    return ActionEase::create(inner, easing::exponentialOut, easing::exponentialIn);
}
ActionEase* EaseExponentialInOut::create(ActionInterval* inner) {
    return ActionEase::create(inner, easing::exponentialInOut, easing::exponentialInOut);
}
ActionEase* EaseBackIn::create(ActionInterval* inner) {
    return ActionEase::create(inner, easing::backIn, easing::backOut);
}
ActionEase* EaseBackOut::create(ActionInterval* inner) {
    return ActionEase::create(inner, easing::backOut, easing::backIn);
}
ActionEase* EaseBackInOut::create(ActionInterval* inner) {
    return ActionEase::create(inner, easing::backInOut, easing::backInOut);
}
ActionEase* EaseBounceIn::create(ActionInterval* inner) {
    return ActionEase::create(inner, easing::bounceIn, easing::bounceOut);
}
ActionEase* EaseBounceOut::create(ActionInterval* inner) {
    return ActionEase::create(inner, easing::bounceOut, easing::bounceIn);
}
ActionEase* EaseBounceInOut::create(ActionInterval* inner) {
    return ActionEase::create(inner, easing::bounceInOut, easing::bounceInOut);
}
ActionEase* EaseElasticIn::create(ActionInterval* inner, float period) {
    // The period is checked before the ease is built, so clones and reverses inherit a positive
    // one.
    return ActionEase::create(inner, easing::elasticIn, easing::elasticOut, checkedPeriod(period));
}
ActionEase* EaseElasticOut::create(ActionInterval* inner, float period) {
    return ActionEase::create(inner, easing::elasticOut, easing::elasticIn, checkedPeriod(period));
}
ActionEase* EaseElasticInOut::create(ActionInterval* inner, float period) {
    return ActionEase::create(inner, easing::elasticInOut, easing::elasticInOut, checkedPeriod(period));
}

} // namespace engine
