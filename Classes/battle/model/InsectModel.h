#pragma once
// The insect's rules without a node: where it stands, where it crawls next (never straight
// back while another way is open, only over ordinary cells) and which removals hurt it.
// Main thread only.
#include "battle/model/BoardTypes.h"

#include <array>

namespace engine {
class Random;
}

namespace battle {

class InsectModel {
  public:
    static constexpr int kStartCell = 24; // cell (3, 3)
    static constexpr int kDefaultLife = 15;
    static constexpr float kDefaultSpeed = 1.0f;

    // Directions of a step; the value is also what the step adds to the cell index / 7.
    enum Direction : int { kNone = 0, kRight = 1, kLeft = -1, kUp = 2, kDown = -2 };
    static int indexChange(int direction);

    InsectModel() = default;
    InsectModel(int life, int position) : m_life(life), m_maxLife(life), m_pos(position) {}

    // The gate's crawl time per cell; none or a bad value (0, negative) crawls at the default.
    static float stepSeconds(float gateSpeed);
    // A gate's insect can be placed only with a life above 0.
    static bool placeable(int insertId, int insertLife) { return insertId != 0 && insertLife > 0; }

    // Completes the move under way, then picks the next direction (drawing with lrand48 among
    // the open ones, or turning back when none is open) and returns the cell it heads for.
    int step(const std::array<int, kCellCount>& cells, engine::Random& random);

    // Whether a tile removed at `index` is one of the eight cells around the insect.
    static bool isNeighbour(int position, int index);
    // A removal at `index`: one life lost when it is a neighbour. True when it hit.
    bool hurt(int index);
    // Life as a percentage of the maximum; 0 when the maximum is not above 0.
    int lifePercent() const;

    int life() const { return m_life; }
    void setLife(int life) { m_life = life; }
    int maxLife() const { return m_maxLife; }
    void setMaxLife(int life) { m_maxLife = life; }
    int pos() const { return m_pos; }
    void setPos(int pos) { m_pos = pos; }
    int oldDic() const { return m_oldDic; }
    void setOldDic(int direction) { m_oldDic = direction; }
    bool isDead() const { return m_dead; }
    void setDead(bool dead) { m_dead = dead; }
    // Out of life: dead from then on, whatever the life fell to.
    bool outOfLife() const { return m_life <= 0; }

  private:
    int m_life = kDefaultLife;
    int m_maxLife = kDefaultLife;
    int m_pos = 0;
    int m_oldDic = kNone;
    bool m_dead = false;
};

} // namespace battle
