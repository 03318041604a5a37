/*
 * Checks a set of static helpers that build labels, animations, sprites and grey frames, read the
 * clock or measure text. The node tests write small pictures or register frames first, then tell
 * from sizes, textures and log messages which source a helper used. Clock readings come from the
 * virtual clock, set anew for each case, so they do not depend on when the tests run.
 */
#include "shell/MFUtils.h"

#include "ShellFixture.h"
#include "engine/services/LogCapture.h"

#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Animation.h"
#include "engine/services/ImageLoader.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"

#include <ctime>
#include <filesystem>
#include <vector>

namespace {

class NodeFactory : public ShellFixture {};

TEST_F(NodeFactory, LifeNumbersPickTheAtlasBySign) {
    // 234 pixels hold 13 cells of 18, the width per character checked below; "-25" is therefore 3
    // x 18 = 54 wide.
    writePicture("img/fight_addboold.png", 234, 42);
    writePicture("img/fight_subboold.png", 234, 42);
    struct Case {
        int number;
        const char *text, *atlas;
    } cases[] = {{-25, "-25", "img/fight_subboold.png"},
                 {0, "0", "img/fight_addboold.png"},
                 {130, "130", "img/fight_addboold.png"}};
    for (const auto& c : cases) {
        engine::LabelAtlas* label = MFUtils::createLifeByNum(c.number);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getTexture(), engine::TextureCache::instance().textureForKey(c.atlas)) << c.number;
        EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(label->getContentSize().width, 18.f * std::string(c.text).size());
    }
}

TEST_F(NodeFactory, AnimationsTakeEveryStepthFrameAndSkipMissingOnes) {
    writePicture("sheet.png", 64, 64);
    auto* texture = engine::TextureCache::instance().addImage("sheet.png");
    // Number 4 is left out on purpose to give the helper a gap to skip.
    for (int n : {0, 1, 2, 3, 5})
        engine::SpriteFrameCache::instance().addSpriteFrame(engine::SpriteFrame::createWithTexture(texture),
                                                            "bomb_" + std::string(n < 10 ? "000" : "00") +
                                                                std::to_string(n) + ".png");
    // The end number is excluded: 0 to 0 gives nothing, and 0 to 6 asks for 0 to 5, of which five
    // exist.
    EXPECT_TRUE(MFUtils::createAni("bomb_", 0, 0, 0.1f, 4)->frames().empty());
    EXPECT_EQ(MFUtils::createAni("bomb_", 0, 6, 0.1f, 4)->frames().size(), 5u);
    // Capturing starts only now, so the message about 0004 must come from the call with step 2 and
    // not from the one before.
    LogCapture log;
    engine::Animation* everyOther = MFUtils::createAni("bomb_", 0, 6, 0.1f, 4, 2);
    EXPECT_EQ(everyOther->frames().size(), 2u); // 0000 and 0002; 0004 is missing
    EXPECT_TRUE(log.mentions("bomb_0004.png"));
    EXPECT_FLOAT_EQ(everyOther->delayPerUnit(), 0.1f);
}

TEST_F(NodeFactory, UnknownFolderTypesAndMissingPicturesGiveNoSprite) {
    // The same name with widths 10 and 12 in two folders shows which folder each type reads: 2
    // takes img and 3 takes hero.
    writePicture("img/hero_a.png", 10, 10);
    writePicture("hero/hero_a.png", 12, 10);
    EXPECT_FLOAT_EQ(MFUtils::create("hero_a", 2)->getContentSize().width, 10);
    EXPECT_FLOAT_EQ(MFUtils::create("hero_a", 3)->getContentSize().width, 12);
    EXPECT_EQ(MFUtils::create("hero_a", 7), nullptr);
    EXPECT_EQ(MFUtils::create("hero_a", 4), nullptr);
    EXPECT_EQ(MFUtils::create("hero_a", 1), nullptr); // no such sheet frame
}

// Epoch seconds of a local time on 15 March 2024.
double localEpoch(int hour, int minute, int second) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024.
    t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 15;
    t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies, so the local hour
    // comes out as asked.
    t.tm_isdst = -1;
    return double(std::mktime(&t));
}

TEST_F(NodeFactory, ClockReadingsByKind) {
    struct Case {
        int h, m, s, kind, value;
    } cases[] = {
        {0, 0, 0, 2, 0},
        {23, 59, 59, 2, 86399},
        {12, 30, 5, 1, 3 * 30 + 15},
        {1, 0, 2, 3, 15 * 86400 + 3602},
        {17, 5, 0, 9, 17},
    };
    for (const auto& c : cases) {
        engine::Clock::instance().useVirtual(localEpoch(c.h, c.m, c.s));
        EXPECT_EQ(MFUtils::getCurTime(c.kind), c.value)
            << c.h << ":" << c.m << ":" << c.s << " kind " << c.kind;
    }
}

// Grey = third byte x 0.3 + second x 0.6 + first x 0.1, truncated, into the first three bytes.
TEST_F(NodeFactory, GreyFramesWeighTheColourBytesAndKeepTheAlpha) {
    const auto path = std::filesystem::path(store.directory()) / "res" / "img/chest.png";
    std::filesystem::create_directories(path.parent_path());
    // writePicture only makes plain white, so the two pixels are written here. The first gives 200
    // x 0.3 + 50 x 0.6 + 100 x 0.1 = 100, the second 0 + 150 + 1 = 151.
    ASSERT_TRUE(engine::writePng(path.string(), {2, 1, {100, 50, 200, 255, 10, 250, 0, 255}}));
    engine::SpriteFrame* frame = MFUtils::getgaySpriteFrame("img/chest.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rectInPixels().size, engine::Size(2, 1));
    EXPECT_EQ(frame->texture()->pixels(), (std::vector<uint8_t>{100, 100, 100, 255, 151, 151, 151, 255}));
    LogCapture log;
    EXPECT_EQ(MFUtils::getgaySpriteFrame("img/none.png"), nullptr);
    EXPECT_TRUE(log.mentions("img/none.png"));
}

TEST(Text, DisplayWidthCountsThreeByteCharactersAsTwo) {
    EXPECT_EQ(MFUtils::getStrLength(""), 0);
    EXPECT_EQ(MFUtils::getStrLength("abc"), 3);
    // The string is 7 bytes long, but its width is 1 + 2 + 2 = 5.
    EXPECT_EQ(MFUtils::getStrLength("a\xe4\xb8\xad\xe6\x96\x87"), 5); // a + two CJK characters
}

} // namespace
