#pragma once
// The insect on the board: a crawling snail that loses a life for each tile removed next to
// it and shows what is left in a bubble. Its rules are InsectModel's; the sprite only shows
// them. Main thread only.
#include "battle/model/InsectModel.h"

#include "engine/scene/Sprite.h"

#include <array>

class MFInsectSprite : public engine::Sprite {
  public:
    static constexpr int kBodyTag = 102;
    static constexpr int kBubbleTag = 109;
    static constexpr int kCrawlTag = 110;

    // Cell values (row 0 at the bottom) and the centre of every cell it may walk to.
    struct Board {
        std::array<int, battle::kCellCount> cells{};
        std::array<engine::Vec2, battle::kCellCount> centres{};
    };

    // An empty sprite from "img/onePoint.png" with the crawling body, of gate kind `kind`.
    static MFInsectSprite* create(int kind);
    using engine::Sprite::init;
    bool init(int kind);
    bool initWithConfId(int kind);

    int getLife() const { return m_model.life(); }
    void setLife(int life) { m_model.setLife(life); }
    int getMaxLife() const { return m_model.maxLife(); }
    void setMaxLife(int life) { m_model.setMaxLife(life); }
    int getPos() const { return m_model.pos(); }
    void setPos(int pos) { m_model.setPos(pos); }
    int getOldDic() const { return m_model.oldDic(); }
    void setOldDic(int direction) { m_model.setOldDic(direction); }
    int getConfId() const { return m_confId; }
    void setConfId(int kind) { m_confId = kind; }
    bool getIsDead() const { return m_model.isDead(); }
    void setIsDead(bool dead) { m_model.setDead(dead); }
    battle::InsectModel& model() { return m_model; }

    // Mirrors the body left to right (a move to the left).
    void setfan(bool mirrored);
    // The life bubble for 0.8 s.
    void showLife();

    // Starts the endless crawl over `board`, one cell every `stepSeconds`.
    void startCrawl(const Board& board, float stepSeconds);
    // One step: completes the last move and sets off towards the next cell.
    void InsectRun();

  private:
    battle::InsectModel m_model;
    int m_confId = 0;
    Board m_board;
    float m_stepSeconds = battle::InsectModel::kDefaultSpeed;
};
