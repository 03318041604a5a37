/*
 * Checks how an atlas label turns a string into quads: which cell a character reads, where its
 * quad lands, and which characters and pictures are turned away. The fixture sets the content
 * scale first and then writes a picture of 13 cells that most tests cut up. Texture coordinates
 * are checked in pixels of the whole texture, positions in design units. Refusals are checked by a
 * null label together with a log line naming the picture.
 */
#include "engine/scene/LabelAtlas.h"

#include "engine/scene/SceneTestSupport.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"

using namespace engine;
using namespace engine::test;

namespace {

class LabelAtlasTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // At 1.5 pixels per unit an 18 × 42 cell shows as 12 × 28, so mixing up pixels and units
        // cannot pass unnoticed.
        director.setContentScaleFactor(1.5f);
        writeSolid("img/numbers.png", 234, 42); // 13 cells of 18 × 42: - . / 0 … 9
    }
};

TEST_F(LabelAtlasTest, EachCharacterTakesItsCellInCodeOrderFromTheStartCharacter) {
    LabelAtlas* label = LabelAtlas::create("-25", "img/numbers.png", 18, 42, '-');
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size(3 * 12, 28));
    const auto& quads = label->localQuads();
    ASSERT_EQ(quads.size(), 3u);
    // A cell is the character code less that of the start character: '2' is 50 - 45 = 5 and '5' is
    // 53 - 45 = 8.
    const int cells[] = {0, 5, 8}; // '-', '2', '5'
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectCorners(quads[i], {float(i) * 12, 0, 12, 28}, "cell on screen");
        EXPECT_FLOAT_EQ(quads[i].bl.u, cells[i] * 18 / 234.f);
        EXPECT_FLOAT_EQ(quads[i].tr.u, (cells[i] + 1) * 18 / 234.f);
        EXPECT_FLOAT_EQ(quads[i].bl.v, 1);
        EXPECT_FLOAT_EQ(quads[i].tr.v, 0);
    }
}

TEST_F(LabelAtlasTest, CharactersOutsideTheAtlasLeaveTheirCellEmpty) {
    LabelAtlas* label = LabelAtlas::create("1a+9", "img/numbers.png", 18, 42, '-');
    // 'a' lies past the last cell and '+' (43) before the first (45). Neither gets a quad, but
    // both keep their place, so '9' sits at 3 * 12 = 36.
    ASSERT_EQ(label->localQuads().size(), 2u);
    EXPECT_FLOAT_EQ(label->localQuads()[1].bl.x, 36);
    label->setString("");
    EXPECT_TRUE(label->localQuads().empty());
    EXPECT_EQ(label->getContentSize().width, 0);
}

// A character picture packed into a bigger texture reads its cells from where it lies there; one
// stored turned is refused.
TEST_F(LabelAtlasTest, APackedPictureReadsItsCellsFromItsPlaceInTheTexture) {
    writeSolid("img/sheet.png", 300, 100);
    Texture2D* sheet = TextureCache::instance().addImage("img/sheet.png");
    ASSERT_TRUE(sheet);
    auto& frames = SpriteFrameCache::instance();
    // Both frames have the same rectangle; just the turned flag differs, so that alone causes the
    // refusal below.
    frames.addSpriteFrame(SpriteFrame::create(sheet, {10, 20, 234, 42}, false, {}, {234, 42}),
                          "img/packed.png");
    frames.addSpriteFrame(SpriteFrame::create(sheet, {10, 20, 234, 42}, true, {}, {234, 42}),
                          "img/turned.png");
    LabelAtlas* label = LabelAtlas::create("-25", "img/packed.png", 18, 42, '-');
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getTexture(), sheet);
    const auto& quads = label->localQuads();
    ASSERT_EQ(quads.size(), 3u);
    const int cells[] = {0, 5, 8};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(quads[i].bl.u, (10 + cells[i] * 18) / 300.f);
        EXPECT_FLOAT_EQ(quads[i].tr.u, (10 + (cells[i] + 1) * 18) / 300.f);
        EXPECT_FLOAT_EQ(quads[i].tr.v, 20 / 100.f);
        EXPECT_FLOAT_EQ(quads[i].bl.v, 62 / 100.f);
    }
    LogCapture log;
    EXPECT_EQ(LabelAtlas::create("1", "img/turned.png", 18, 42, '-'), nullptr);
    EXPECT_EQ(log.countContaining("img/turned.png"), 1u);
    // The cache is a shared instance, so the frames are taken out again before other tests use it.
    frames.removeSpriteFrames();
}

TEST_F(LabelAtlasTest, BadAtlasesAreRefusedWithAWarning) {
    LogCapture log;
    EXPECT_EQ(LabelAtlas::create("1", "img/none.png", 18, 42, '-'), nullptr);
    // A cell wider than the 234-pixel picture and one of no width are both refused, which makes
    // the two warnings counted below.
    EXPECT_EQ(LabelAtlas::create("1", "img/numbers.png", 300, 42, '-'), nullptr);
    EXPECT_EQ(LabelAtlas::create("1", "img/numbers.png", 0, 42, '-'), nullptr);
    EXPECT_EQ(log.countContaining("img/none.png"), 1u);
    EXPECT_EQ(log.countContaining("img/numbers.png"), 2u);
}

} // namespace
