#pragma once
// A row of copies of one small picture (stars, quality marks): left-aligned from x = 0,
// centred on x = 0, or right-aligned growing leftwards from x = 0; all on y = 0.
// Main thread only.
#include "engine/scene/Sprite.h"

#include <string>
#include <string_view>

class Stars : public engine::Sprite {
  public:
    enum Alignment { kLeft = 0, kCentre = 1, kRight = 2 };
    // More copies than this are never laid out (a corrupt count must not hang the game).
    static constexpr int kMaxCount = 20;

    // Copies of `picture` (folder type 2) at `scale`, `gap` units apart.
    static Stars* create(int count, int alignment, std::string_view picture, float gap, float scale);
    using engine::Sprite::init;
    bool init(int count, int alignment, std::string_view picture, float gap, float scale) {
        return initWithNumAndAlignment(count, alignment, picture, gap, scale);
    }
    bool initWithNumAndAlignment(int count, int alignment, std::string_view picture, float gap, float scale);

    // Each rebuilds the row when the value differs from the stored one.
    void setNum(int count);
    void setImage(std::string_view picture);
    void setGap(float gap);
    void setAlignment(int alignment);
    void setOpacity1(uint8_t opacity);
    int getNum() const { return m_count; }

  private:
    void rebuild();
    void layout();

    float m_gap = 0;
    float m_scale = 1;
    int m_alignment = kLeft;
    std::string m_picture;
    int m_count = 0;
};
