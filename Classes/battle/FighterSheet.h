#pragma once
// The two fighters' pictures side by side on one texture for the length of a battle, so the two
// figures, always drawn one after the other, cost one draw instead of two. Each picture keeps its
// file's name in the sprite-frame cache while the sheet lives; the files are read for their sizes
// when it is made and decoded when the sheet is first drawn, each picture with its edge repeated
// around it so it samples as its own file would. A picture that already sits on a sheet, or that cannot be read, is left as it is.
// Main thread only.
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/services/SpriteFrame.h"

#include <string>
#include <vector>

class FighterSheet {
  public:
    explicit FighterSheet(const std::vector<std::string>& files);
    // The frames go back to the pictures' own files.
    ~FighterSheet();
    FighterSheet(const FighterSheet&) = delete;
    FighterSheet& operator=(const FighterSheet&) = delete;

  private:
    struct Placed {
        std::string file;
        int x = 0, width = 0, height = 0; // the picture's place, its repeated edge around it
        engine::RefPtr<engine::SpriteFrame> frame;
    };
    std::vector<Placed> m_placed;
    engine::RefPtr<engine::Texture2D> m_texture; // null when fewer than two pictures could share it
};
