#pragma once
// One tile on the battle board: its cell, kind and display mode, shown with the frames of
// "sushi.plist". The board model decides everything; the tile only shows it. Main thread only.
#include "battle/model/BoardTypes.h"

#include "engine/scene/Sprite.h"

class MFHeroSprite : public engine::Sprite {
  public:
    // A tile of `kind` (0..6, 999, 1000) in that cell with its plain picture, then `mode`'s.
    static MFHeroSprite* create(int row, int col, int kind,
                                battle::DisplayMode mode = battle::DisplayMode::Normal);

    int getRow() const { return m_row; }
    int getCol() const { return m_col; }
    void setCell(int row, int col) {
        m_row = row;
        m_col = col;
    }
    int getImgIndex() const { return m_imgIndex; }
    battle::DisplayMode getDisplayMode() const { return m_displayMode; }
    // Stores the mode and shows its picture; Bomb, Skill and Chest also take their kinds.
    void setDisplayMode(battle::DisplayMode mode);

    // The tile rectangle used for layout and touches, whatever the frames measure.
    static float getContentWidth() { return 75; }
    static float getContentHeight() { return 77; }

    // Frame name of a kind in a picture set (0 plain, 1 vertical, 2 horizontal, 3 bomb).
    static const char* frameName(int set, int kind);

  private:
    bool initTile(int row, int col, int kind, battle::DisplayMode mode);
    void showFrame(const char* name);

    int m_row = 0;
    int m_col = 0;
    int m_imgIndex = 0;
    battle::DisplayMode m_displayMode = battle::DisplayMode::Normal;
};
