/*
 * Implements the actions that change a node over time and the composites that run other actions. A
 * simple action reads its start value from the node in startWithTarget(), not at creation, and
 * update() blends from there to the end value. Sequence, Spawn and Repeat convert their own
 * progress back into time or rounds and drive their children through update(); RepeatForever
 * instead steps its inner action with frame time. Composites retain their children. A child's
 * update may stop the composite, which clears m_target, so the loops test it again before going
 * on.
 */
#include "engine/actions/ActionInterval.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Exactly `to` at t == 1, so every action lands on its end value; extrapolates for eased t > 1.
template <class T> T lerp(T from, T to, float t) {
    // Rounding can make from + (to - from) miss `to` slightly, hence the separate case.
    return t == 1 ? to : from + (to - from) * t;
}

uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    float v = lerp<float>(from, to, t);
    // Eased progress can leave the byte range, and the clamp stops it wrapping: 200 to 255 at t =
    // 1.2 gives 266, stored as 255.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f)));
}

Vec2 bezierAt(const Vec2& a, const BezierConfig& c, float t) {
    if (t == 1) return c.endPosition;
    float u = 1 - t;
    // Cubic Bezier weights, which add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    float k0 = u * u * u, k1 = 3 * t * u * u, k2 = 3 * t * t * u, k3 = t * t * t;
    return a * k0 + c.controlPoint1 * k1 + c.controlPoint2 * k2 + c.endPosition * k3;
}

// Takes one retain per list entry, so an action listed twice is retained twice. The Sequence or
// Spawn built from the result takes over these retains and releases them in its destructor.
template <class T> std::vector<FiniteTimeAction*> retainAll(const std::vector<T*>& actions) {
    std::vector<FiniteTimeAction*> kept;
    kept.reserve(actions.size());
    for (T* a : actions) {
        if (!a) {
            ENGINE_LOGW("null step left out of a composite action");
            continue;
        }
        a->retain();
        kept.push_back(a);
    }
    return kept;
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (auto* a : actions)
        a->release();
    actions.clear();
}

std::vector<FiniteTimeAction*> clones(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    for (auto* a : actions)
        out.push_back(a->clone());
    return out;
}

// Reverses of every action, or an empty list when one has none.
bool reverses(const std::vector<FiniteTimeAction*>& actions, std::vector<FiniteTimeAction*>& out) {
    out.clear();
    for (auto* a : actions) {
        FiniteTimeAction* r = a->reverse();
        // `out` keeps the reverses gathered so far, so callers must check the result before using
        // the list.
        if (!r) return false;
        out.push_back(r);
    }
    return true;
}

} // namespace

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getPosition();
}

void MoveTo::update(float t) {
    m_target->setPosition(lerp(m_from, m_to, t));
}

void MoveBy::startWithTarget(Node* target) {
    MoveTo::startWithTarget(target);
    // The end is worked out at each start, so a repeated MoveBy continues from wherever the node
    // then stands.
    m_to = m_from + m_delta;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_fromX = target->getScaleX();
    m_fromY = target->getScaleY();
}

void ScaleTo::update(float t) {
    m_target->setScaleX(lerp(m_fromX, m_toX, t));
    m_target->setScaleY(lerp(m_fromY, m_toY, t));
}

ScaleBy* ScaleBy::reverse() const {
    if (m_byX == 0 || m_byY == 0) {
        ENGINE_LOGW("a scale by 0 has no reverse");
        return nullptr;
    }
    // Factors of 2 and 0.5 reverse to 0.5 and 2.
    return create(m_duration, 1 / m_byX, 1 / m_byY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_toX = m_fromX * m_byX;
    m_toY = m_fromY * m_byY;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getRotation();
}

void RotateTo::update(float t) {
    m_target->setRotation(lerp(m_from, m_to, t));
}

void RotateBy::startWithTarget(Node* target) {
    RotateTo::startWithTarget(target);
    m_to = m_from + m_by;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    m_target->setOpacity(lerpByte(m_from, m_to, t));
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(m_duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t) {
    m_target->setColor(
        {lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t), lerpByte(m_from.b, m_to.b, t)});
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getPosition();
    // The path is a copy, which lets BezierBy shift it to the node's position while m_config stays
    // as given for clone(), reverse() and the next start.
    m_path = m_config;
}

void BezierTo::update(float t) {
    m_target->setPosition(bezierAt(m_from, m_path, t));
}

BezierBy* BezierBy::reverse() const {
    // The same curve walked backwards, relative to where it ends.
    const Vec2 end = m_config.endPosition;
    // With control points (2,5) and (8,5) and end (10,0), the reverse gets (-2,5), (-8,5) and
    // (-10,0).
    return create(m_duration, {m_config.controlPoint2 - end, m_config.controlPoint1 - end, -end});
}

void BezierBy::startWithTarget(Node* target) {
    BezierTo::startWithTarget(target);
    m_path = {m_from + m_config.controlPoint1, m_from + m_config.controlPoint2,
              m_from + m_config.endPosition};
}

// ---- Sequence

namespace {
float totalDuration(const std::vector<FiniteTimeAction*>& actions) {
    // Summed in double, as the step start times are, to limit rounding over many short steps.
    double sum = 0;
    for (auto* a : actions)
        sum += a->getDuration();
    return static_cast<float>(sum);
}
float longestDuration(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (auto* a : actions)
        longest = std::max(longest, a->getDuration());
    return longest;
}
} // namespace

Sequence::Sequence(std::vector<FiniteTimeAction*> actions) : ActionInterval(totalDuration(actions)) {
    // Durations 0.5, 0 and 1 give start times 0, 0.5 and 0.5.
    double start = 0;
    m_steps.reserve(actions.size());
    for (auto* a : actions) {
        m_steps.push_back({a, start});
        start += a->getDuration();
    }
}

Sequence::~Sequence() {
    for (Step& s : m_steps)
        s.action->release();
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAction<Sequence>(retainAll(actions));
}

std::vector<FiniteTimeAction*> Sequence::actions() const {
    std::vector<FiniteTimeAction*> list;
    list.reserve(m_steps.size());
    for (const Step& s : m_steps)
        list.push_back(s.action);
    return list;
}

Sequence* Sequence::clone() const {
    return create(clones(actions()));
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> r;
    if (!reverses(actions(), r)) return nullptr;
    // The last step has to be undone first.
    std::reverse(r.begin(), r.end());
    return create(r);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started here. update() starts each one when its turn comes, so it reads the node
    // as the earlier steps left it.
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // Just the running child needs a stop: earlier ones were stopped as they finished, later ones
    // never started.
    if (m_currentStarted && m_current < m_steps.size()) m_steps[m_current].action->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Progress becomes seconds since the sequence began; negative eased progress counts as 0.
    const double now = t >= 1 ? m_duration : std::max(0.f, t) * static_cast<double>(m_duration);
    while (m_current < m_steps.size() && m_target) {
        const Step& step = m_steps[m_current];
        FiniteTimeAction* a = step.action;
        if (!m_currentStarted) {
            a->startWithTarget(m_target);
            m_currentStarted = true;
        }
        const double length = a->getDuration();
        // t >= 1 finishes all remaining steps whatever the rounding of their start times.
        if (t >= 1 || now + kTimeEpsilon >= step.start + length) {
            a->update(1);
            // The step may have stopped this sequence (a call-back that stops its node's actions).
            if (!m_target) return;
            a->stop();
            m_currentStarted = false;
            ++m_current;
            // Goes on within the same update, so a long frame can finish several steps and instant
            // ones cost no extra frame.
            continue;
        }
        // Steps of 0.5 and 1 at t = 0.5 give now = 0.75, so the second gets 0.25. A zero-length
        // step has already finished above and never reaches this division.
        a->update(static_cast<float>(std::max(0.0, now - step.start) / length));
        return;
    }
}

// ---- Spawn

Spawn::Spawn(std::vector<FiniteTimeAction*> actions)
    : ActionInterval(longestDuration(actions)), m_actions(std::move(actions)), m_finished(m_actions.size()) {}

Spawn::~Spawn() {
    releaseAll(m_actions);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return makeAction<Spawn>(retainAll(std::vector<FiniteTimeAction*>(actions)));
}

Spawn* Spawn::clone() const {
    return makeAction<Spawn>(retainAll(clones(m_actions)));
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> r;
    if (!reverses(m_actions, r)) return nullptr;
    return makeAction<Spawn>(retainAll(r));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Starts all children together, so each captures the node's state before any of them has
    // changed it.
    std::fill(m_finished.begin(), m_finished.end(), false);
    for (auto* a : m_actions)
        a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < m_actions.size(); ++i)
        if (!m_finished[i]) m_actions[i]->stop();
    // Marking all as finished makes a second stop() pass over the children.
    std::fill(m_finished.begin(), m_finished.end(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = t >= 1 ? m_duration : t * static_cast<double>(m_duration);
    for (std::size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* a = m_actions[i];
        const double length = a->getDuration();
        // Children of 1 and 2 seconds at t = 0.75 give now = 1.5: the first finishes, the second
        // gets 0.75. Zero-length children finish here too, before the division.
        if (t >= 1 || now + kTimeEpsilon >= length) {
            m_finished[i] = true;
            a->update(1);
            if (m_target) a->stop();
        } else {
            a->update(static_cast<float>(now / length));
        }
    }
}

// ---- Repeat

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(static_cast<float>(static_cast<double>(action->getDuration()) * times)), m_inner(action),
      m_times(times) {
    m_inner->retain();
}

Repeat::~Repeat() {
    m_inner->release();
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        ENGINE_LOGW("repeat of a null action");
        return nullptr;
    }
    return makeAction<Repeat>(action, times);
}

Repeat* Repeat::clone() const {
    return create(m_inner->clone(), m_times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = m_inner->reverse();
    return r ? create(r, m_times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_loopsDone = 0;
    m_innerRunning = false;
}

void Repeat::stop() {
    if (m_innerRunning) m_inner->stop();
    m_innerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double length = m_inner->getDuration();
    // Progress in rounds; the tolerance is the time tolerance measured in rounds.
    const double rounds = t >= 1 ? m_times : std::max(0.f, t) * static_cast<double>(m_times);
    // For a 0.5 second action, 1e-5 seconds is 2e-5 rounds. A zero-length action needs none, as
    // the whole repeat then has no duration and gets progress 1 on its first step.
    const double tolerance = length > 0 ? kTimeEpsilon / length : 0;
    while (m_loopsDone < m_times && m_target) {
        if (!m_innerRunning) {
            m_inner->startWithTarget(m_target);
            m_innerRunning = true;
        }
        // With 4 rounds at t = 0.6, rounds is 2.4: two rounds finish and the third gets 0.4. A
        // long frame may finish several rounds in one update.
        if (rounds + tolerance >= m_loopsDone + 1) {
            m_inner->update(1);
            if (!m_target) return;
            // Each round is a full stop and start, so the inner action captures its start values
            // afresh.
            m_inner->stop();
            m_innerRunning = false;
            ++m_loopsDone;
            continue;
        }
        m_inner->update(static_cast<float>(rounds - m_loopsDone));
        return;
    }
}

// ---- RepeatForever

RepeatForever::RepeatForever(ActionInterval* action) : m_inner(action) {
    m_inner->retain();
}

RepeatForever::~RepeatForever() {
    m_inner->release();
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        ENGINE_LOGW("repeat-forever of a null action");
        return nullptr;
    }
    return makeAction<RepeatForever>(action);
}

RepeatForever* RepeatForever::clone() const {
    return create(m_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    // The target doubles as the running flag, so stopping twice reaches the inner action once.
    if (m_target) m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    // The inner action keeps its own clock here, since an endless action has no overall progress
    // to derive it from.
    m_inner->step(dt);
    // A zero-length round runs once per frame; longer rounds hand on what is left of the frame.
    while (m_target && m_inner->isDone()) {
        // Must be read before the restart, which zeroes the elapsed time. A 0.5 second round
        // stepped by 1.2 leaves 0.7, then 0.2, so two rounds finish and the third starts 0.2 in.
        const double over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // A round this short is done again as soon as it starts, so without the return the loop
        // would not end.
        if (m_inner->getDuration() <= kTimeEpsilon) return;
        // The done test allows a round to end up to kTimeEpsilon early, which makes `over`
        // slightly negative; the clamp keeps time from running backwards.
        m_inner->step(static_cast<float>(std::max(0.0, over)));
    }
}

} // namespace engine
