#pragma once
// The hurt shudder: a horizontal shake that is violent at first and slows down, always
// ending exactly where the node started. Main thread only.
#include "engine/actions/Action.h"
#include "engine/base/Math.h"

class MFShark : public engine::ActionInterval {
  public:
    // `point` is kept but does not move anything; `count` swings of up to `amplitude` units.
    static MFShark* create(float duration, const engine::Vec2& point, int count, float amplitude,
                           bool elastic, bool leftward);
    MFShark(float duration, const engine::Vec2& point, int count, float amplitude, bool elastic,
            bool leftward);
    bool initWithDuration(float duration, const engine::Vec2& point, int count, float amplitude, bool elastic,
                          bool leftward);

    MFShark* clone() const override;
    // Records the node's position as the start.
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    // Stopped early (a second shake, the node's clean-up), the node still goes back to its start.
    void stop() override;

    // The warped progress of the elastic shake.
    static float warp(float t);

  private:
    engine::Vec2 m_point;
    engine::Vec2 m_start;
    int m_count = 0;
    float m_amplitude = 0;
    bool m_elastic = false;
    bool m_leftward = false;
};
