/*
 * Turns frame time into progress for interval and instant actions, which subclasses apply in
 * update(). startWithTarget() has to come before step(), since it sets the target and clears the
 * elapsed time or the done flag.
 */
#include "engine/actions/Action.h"

#include "engine/base/Log.h"

#include <typeinfo>

namespace engine {

Action* Action::reverse() const {
    ENGINE_LOGW("action %s has no reverse", typeid(*this).name());
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    Action::reverse();
    return nullptr;
}

ActionInterval* ActionInterval::reverse() const {
    Action::reverse();
    return nullptr;
}

bool ActionInterval::isDone() const {
    return m_elapsed + kTimeEpsilon >= m_duration;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    update(progress());
}

float ActionInterval::progress() const {
    // Also keeps a zero duration away from the division: 0 + kTimeEpsilon already counts as done.
    if (ActionInterval::isDone()) return 1;
    return static_cast<float>(m_elapsed / m_duration);
}

ActionInstant* ActionInstant::reverse() const {
    return clone();
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    // Set before update(), so the action already reads as done while its effect runs.
    m_done = true;
    update(1);
}

} // namespace engine
