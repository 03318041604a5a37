/*
 * Applies the single effect of each instant action in update(), ignoring the progress value; the
 * target must be set by then.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"

namespace engine {

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float) {
    m_target->setVisible(true);
}

void Hide::update(float) {
    m_target->setVisible(false);
}

void Place::update(float) {
    m_target->setPosition(m_position);
}

void RemoveSelf::update(float) {
    m_target->removeFromParentAndCleanup(m_cleanup);
}

void CallFunc::update(float) {
    // An empty std::function would throw when called, so it is skipped.
    if (m_fn) m_fn();
}

void CallFuncN::update(float) {
    if (m_fn) m_fn(m_target);
}

void CallFuncND::update(float) {
    if (m_fn) m_fn(m_target, m_data);
}

} // namespace engine
