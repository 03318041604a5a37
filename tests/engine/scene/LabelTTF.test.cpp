/*
 * Checks text labels through the size and identity of their textures rather than the look of the
 * glyphs. The fixture needs a system font and skips without it; it sets two pixels per design
 * unit, which the size checks divide out again. A changed texture pointer stands for a rebuilt
 * picture.
 */
#include "engine/scene/LabelTTF.h"

#include "engine/scene/SceneTestSupport.h"

#include <filesystem>

using namespace engine;
using namespace engine::test;

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTTFTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "font missing: " << kFont;
        director.setContentScaleFactor(2);
    }
};

TEST_F(LabelTTFTest, TextIsRasterisedAtContentScaleAndSizedInDesignUnits) {
    LabelTTF* small = LabelTTF::create("Gate 101", kFont, 20);
    ASSERT_TRUE(small && small->getTexture());
    const Texture2D* texture = small->getTexture();
    EXPECT_EQ(small->getContentSize(), Size(texture->pixelsWide() / 2.f, texture->pixelsHigh() / 2.f));
    // Twice the content scale, twice the pixels: the design size stays the same.
    director.setContentScaleFactor(4);
    LabelTTF* sharp = LabelTTF::create("Gate 101", kFont, 20);
    EXPECT_NEAR(sharp->getContentSize().width, small->getContentSize().width, 2);
    // The pixel height should double from scale 2 to 4; the slack of 4 pixels allows for rounding
    // of glyph sizes.
    EXPECT_NEAR(sharp->getTexture()->pixelsHigh(), 2 * texture->pixelsHigh(), 4);
}

TEST_F(LabelTTFTest, PictureIsRebuiltOnlyWhenTextOrSizeChanges) {
    LabelTTF* label = LabelTTF::create("12", kFont, 24);
    const Texture2D* first = label->getTexture();
    // Setting the values the label already has must leave the texture alone, which the unchanged
    // pointer shows.
    label->setString("12");
    label->setFontSize(24);
    EXPECT_EQ(label->getTexture(), first);
    label->setString("1234");
    EXPECT_NE(label->getTexture(), first);
    EXPECT_GT(label->getContentSize().width, 0);
    const float wide = label->getContentSize().width;
    label->setFontSize(12);
    EXPECT_LT(label->getContentSize().width, wide);
}

TEST_F(LabelTTFTest, DimensionsBoxTheTextAndColourTintsIt) {
    LabelTTF* label = LabelTTF::create("Hi", kFont, 20, {100, 40}, TextHAlign::Center, TextVAlign::Center);
    EXPECT_EQ(label->getContentSize(), Size(100, 40));
    label->setColor({255, 0, 0});
    EXPECT_EQ(label->localQuad().bl.color, (Color4B{255, 0, 0, 255}));
}

TEST_F(LabelTTFTest, AMissingFontWarnsOnceAndGivesAnEmptyLabel) {
    LogCapture log;
    // Two labels ask for the same missing font, yet one warning is expected. Both labels exist all
    // the same, with no texture and zero size.
    LabelTTF* a = LabelTTF::create("x", "conf/none.ttf", 20);
    LabelTTF* b = LabelTTF::create("y", "conf/none.ttf", 20);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getTexture(), nullptr);
    EXPECT_EQ(a->getContentSize(), Size());
    EXPECT_EQ(log.countContaining("conf/none.ttf"), 1u);
}

} // namespace
