#pragma once
// The insect on the board: a crawling snail that shows what the battle session's insect does,
// its crawl from cell to cell and, when hurt, what is left of its life in a bubble.
// Main thread only.
#include "engine/scene/Sprite.h"

class MFInsectSprite : public engine::Sprite {
  public:
    static constexpr int kBodyTag = 102;
    static constexpr int kBubbleTag = 109;
    static constexpr int kCrawlTag = 110;

    // An empty sprite from "img/onePoint.png" with the crawling body, of gate kind `kind`.
    static MFInsectSprite* create(int kind);
    using engine::Sprite::init;
    bool init(int kind);
    bool initWithConfId(int kind);

    int getConfId() const { return m_confId; }
    void setConfId(int kind) { m_confId = kind; }

    // Mirrors the body left to right (a move to the left).
    void setfan(bool mirrored);
    // The life bubble at `percent` for 0.8 s.
    void showLife(int percent);
    // Stands on `from` (the cell the last crawl ended on) and crawls to `to` over `seconds`,
    // facing the way of `direction` (an InsectModel direction).
    void crawl(engine::Vec2 from, engine::Vec2 to, float seconds, int direction);

  private:
    int m_confId = 0;
};
