/*
 * Shakes a node around the place it had when the action started. Each update() sets an absolute
 * offset from that start, so uneven frames cause no drift. The elastic mode sends warped time
 * through a sine on x alone; the plain mode also moves y, along a diagonal when leftward and a
 * looping path otherwise.
 */
#include "shell/MFShark.h"

#include "engine/scene/Node.h"

#include <cmath>

MFShark::MFShark(float duration, const engine::Vec2& point, int count, float amplitude, bool elastic,
                 bool leftward)
    : engine::ActionInterval(duration) {
    initWithDuration(duration, point, count, amplitude, elastic, leftward);
}

MFShark* MFShark::create(float duration, const engine::Vec2& point, int count, float amplitude, bool elastic,
                         bool leftward) {
    return engine::makeAction<MFShark>(duration, point, count, amplitude, elastic, leftward);
}

bool MFShark::initWithDuration(float duration, const engine::Vec2& point, int count, float amplitude,
                               bool elastic, bool leftward) {
    m_duration = duration < 0 ? 0 : duration;
    m_point = point;
    m_count = count;
    m_amplitude = amplitude;
    m_elastic = elastic;
    m_leftward = leftward;
    return true;
}

MFShark* MFShark::clone() const {
    return create(m_duration, m_point, m_count, m_amplitude, m_elastic, m_leftward);
}

void MFShark::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

float MFShark::warp(float t) {
    // The ends bypass the formula: at t = 1 it would give about 0, and just after t = 0 its power
    // factor is near 1024.
    if (t == 0 || t == 1) return t;
    // The game's own constants (6.28, 0.3, 0.075), not 2 pi.
    const float v = t - 1;
    return std::pow(2.0f, -10 * v) * std::sin((v - 0.075f) * 6.28f / 0.3f) + 1;
}

void MFShark::update(float t) {
    if (!m_target) return;
    // With 3.14 for pi the sines do not end exactly at zero, so the end is set, not computed.
    if (t == 1) {
        if (!m_elastic) m_target->setRotation(0);
        m_target->setPosition(m_start);
        return;
    }
    if (m_elastic) {
        const double u = warp(t);
        const double s = std::sin(u * (m_count - 0.5 * u * m_count) * 6.28);
        const float dx = static_cast<float>(m_amplitude * s);
        m_target->setPosition(m_start.x + (m_leftward ? -dx : dx), m_start.y);
        return;
    }
    if (m_leftward) {
        const float a = m_amplitude * std::sin(m_count * t * 3.14f);
        m_target->setPosition(m_start.x - a, m_start.y + a);
    } else {
        m_target->setPosition(m_start.x + m_amplitude * std::sin(m_count * t * 3.14f),
                              m_start.y + m_amplitude * 0.5f * std::sin(m_count * t * 6.28f));
    }
}

void MFShark::stop() {
    // Must come before the base stop(), while the target is still known.
    if (m_target) update(1);
    engine::ActionInterval::stop();
}
