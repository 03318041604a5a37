/*
 * Turns a tile's kind and display mode into a sprite frame. Kinds 0 to 6 are looked up in a table
 * of four picture sets, while the bomb, skill and thing pictures are named directly. Creation
 * shows the plain picture first and then applies the mode, which may replace both picture and
 * kind.
 */
#include "battle/MFHeroSprite.h"

#include "engine/base/Log.h"
#include "engine/services/SpriteFrameCache.h"

namespace {

using battle::DisplayMode;

// Rows of the plain, vertical, horizontal and bomb sets; kind 6 is the chest in every set.
constexpr const char* kFrames[4][7] = {
    {"sp_tile_1_n.png", "sp_tile_2_n.png", "sp_tile_3_n.png", "sp_tile_4_n.png", "sp_tile_5_n.png",
     "sp_tile_6_n.png", "sp_baoXiang.png"},
    {"sp_tile_1_v.png", "sp_tile_2_v.png", "sp_tile_3_v.png", "sp_tile_4_v.png", "sp_tile_5_v.png",
     "sp_tile_6_v.png", "sp_baoXiang.png"},
    {"sp_tile_1_h.png", "sp_tile_2_h.png", "sp_tile_3_h.png", "sp_tile_4_h.png", "sp_tile_5_h.png",
     "sp_tile_6_h.png", "sp_baoXiang.png"},
    {"sp_tile_1_b.png", "sp_tile_2_b.png", "sp_tile_3_b.png", "sp_tile_4_b.png", "sp_tile_5_b.png",
     "sp_tile_6_b.png", "sp_baoXiang.png"},
};

} // namespace

const char* MFHeroSprite::frameName(int set, int kind) {
    // Kinds such as 999 and 1000 lie outside the table and give null, which callers take as "leave
    // the picture alone".
    if (set < 0 || set > 3 || kind < 0 || kind > battle::kKindChest) return nullptr;
    // Kinds count from 0 but file names from 1: set 2 with kind 2 gives "sp_tile_3_h.png".
    return kFrames[set][kind];
}

MFHeroSprite* MFHeroSprite::create(int row, int col, int kind, DisplayMode mode) {
    auto* tile = new MFHeroSprite();
    if (!tile->initTile(row, col, kind, mode)) {
        delete tile;
        return nullptr;
    }
    tile->autorelease();
    return tile;
}

bool MFHeroSprite::initTile(int row, int col, int kind, DisplayMode mode) {
    if (!Sprite::init()) return false;
    m_row = row;
    m_col = col;
    m_imgIndex = kind;
    if (const char* plain = frameName(0, kind)) showFrame(plain);
    // Must follow the kind set above, because the line and TuanBomb modes look their frame up by
    // it.
    setDisplayMode(mode);
    return true;
}

void MFHeroSprite::showFrame(const char* name) {
    // A missing frame keeps the tile in place without a picture; the board plays on.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName(name))
        setSpriteFrame(frame);
    else
        ENGINE_LOGW("tile frame %s is not loaded", name);
}

void MFHeroSprite::setDisplayMode(DisplayMode mode) {
    m_displayMode = mode;
    auto bySet = [this](int set) {
        if (const char* name = frameName(set, m_imgIndex)) showFrame(name);
    };
    switch (mode) {
    case DisplayMode::LineH:
        bySet(2);
        break;
    case DisplayMode::LineV:
        bySet(1);
        break;
    case DisplayMode::TuanBomb:
        bySet(3);
        break;
    case DisplayMode::Bomb:
        // The kind changes along with the picture, so getImgIndex no longer tells the tile's
        // former kind.
        m_imgIndex = battle::kKindBomb;
        showFrame("sp_bomb.png");
        break;
    case DisplayMode::Skill:
        m_imgIndex = battle::kKindSkill;
        showFrame("sp_skill.png");
        break;
    case DisplayMode::Thing:
        // Unlike the bomb, skill and chest cases, this one keeps the tile's kind.
        showFrame("sp_thing.png");
        break;
    case DisplayMode::Chest:
        m_imgIndex = battle::kKindChest;
        showFrame("sp_baoXiang.png");
        break;
    // No frame is set here; for a new tile initTile has already shown the plain one.
    case DisplayMode::Normal:
        break;
    }
}
