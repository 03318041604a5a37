#pragma once
// An invisible one-point node that carries a sound cue for a timed sequence: after a delay it
// plays its effect (repeated at once to make it louder) and removes itself. Main thread only.
#include "engine/scene/Sprite.h"

#include <string>
#include <string_view>

class MFChuangshu : public engine::Sprite {
  public:
    static MFChuangshu* create();
    bool init() override;

    void setSoundName(std::string_view file) { m_soundName = file; }
    const std::string& getSoundName() const { return m_soundName; }
    void setRepeatCount(int count) { m_repeatCount = count; }
    int getRepeatCount() const { return m_repeatCount; }

    // Plays the effect repeat-count times at once.
    void playSound();
    // Runs the cue: wait `delay` seconds, play, remove the node. Add it to a layer first.
    void start(float delay);

  private:
    std::string m_soundName;
    int m_repeatCount = 1;
};
