#pragma once
// A goal counter over the board: a bubble holding the tile (or chest) to collect and the
// number still wanted; a tick replaces the number once it reaches 0. Main thread only.
#include "engine/scene/Sprite.h"

class MFGetSprite : public engine::Sprite {
  public:
    static constexpr int kNumTag = 222;
    static constexpr int kTickTag = 223;

    // The bubble "img/paopao.png" carrying the plain frame of `kind` (0..5, or 6 the chest).
    static MFGetSprite* create(int kind);
    using engine::Sprite::init;
    bool init(int kind);

    // Shows n (a number that pops, or the tick at 0); a negative n is ignored.
    void setNum(int n);
    int getNum() const { return m_num; }
    // Moves the number label to p, if it is shown.
    void setNumPoint(const engine::Vec2& p);

    int getKind() const { return m_kind; }
    int getTarget() const { return m_target; }
    void setTarget(int target) { m_target = target; }

  private:
    int m_kind = 0;
    int m_num = 0;
    int m_target = 0;
};
