#include "shell/MFLabelTTF.h"

#include "ShellFixture.h"

#include "engine/scene/LabelTTF.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>

namespace {

// The pack's game font (Latin and Chinese glyphs), read from the built pack.
class MFLabelTTFBox : public ShellFixture {
  protected:
    void SetUp() override {
        const std::string font = builtPack() + "/w640/" + MFLabelTTF::kFont;
        if (builtPack().empty() || !std::filesystem::exists(font)) GTEST_SKIP() << "no pack font";
        ShellFixture::SetUp();
        engine::FileUtils::instance().setResourceRoot(builtPack());
        engine::FileUtils::instance().setSearchPaths({"w640"});
    }
};

struct Case {
    const char* name;
    const char* text;
    engine::Size box;
    bool shrinks, wraps, belowFloor;
};

const Case kCases[] = {
    {"fits as it is", "Crew", {200, 60}, false, false, false},
    {"a little too wide shrinks", "Messages", {120, 60}, true, false, false},
    {"English wraps between words", "or you can change your fighting hero", {260, 200}, true, true, false},
    {"Chinese wraps between characters",
     "或者更换更强大的角色哦或者更换更强大的角色哦",
     {200, 200},
     true,
     true,
     false},
    {"too little room for the lines goes below the floor",
     "Collect the treasures of the sea",
     {110, 40},
     true,
     true,
     true},
};

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

} // namespace

TEST_F(MFLabelTTFBox, TextStaysInsideItsBox) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MFLabelTTF* natural = MFLabelTTF::create(c.text, 30, engine::Color3B::white());
        MFLabelTTF* label = MFLabelTTF::createInBox(c.text, 30, engine::Color3B::white(), c.box);
        ASSERT_NE(label, nullptr);
        const engine::Size size = label->getContentSize();
        EXPECT_LE(size.width, c.box.width);
        EXPECT_LE(size.height, c.box.height);
        EXPECT_EQ(label->getFontSize(), 30); // the asked size is kept for later rebuilds
        EXPECT_EQ(label->getDrawnSize() < 30, c.shrinks) << label->getDrawnSize();
        EXPECT_EQ(label->getDrawnSize() < 21, c.belowFloor) << label->getDrawnSize();
        const std::string drawn = label->getDrawnText();
        EXPECT_EQ(drawn.find('\n') != std::string::npos, c.wraps) << drawn;
        EXPECT_EQ(label->getString(), c.text);
        if (!c.shrinks) {
            EXPECT_EQ(size, natural->getContentSize());
        }
        // English lines break only between words; Chinese anywhere, losing nothing.
        const std::string text = c.text;
        if (std::all_of(text.begin(), text.end(), [](unsigned char ch) { return ch < 0x80; })) {
            EXPECT_EQ(words(drawn), words(text)) << drawn;
        } else {
            std::string joined = drawn;
            std::erase(joined, '\n');
            EXPECT_EQ(joined, text);
        }
    }
}

TEST_F(MFLabelTTFBox, NewTextRefitsAndAZeroBoxLetsItGrowAgain) {
    MFLabelTTF* label = MFLabelTTF::createInBox("Hi", 30, engine::Color3B::white(), {100, 50});
    const engine::Size shortText = label->getContentSize();
    label->setString("Hundred Cannons of the deep");
    EXPECT_LE(label->getContentSize().width, 100);
    EXPECT_LT(label->getDrawnSize(), 30);
    label->setBox({});
    EXPECT_EQ(label->getDrawnSize(), 30);
    EXPECT_GT(label->getContentSize().width, 100);
    label->setString("Hi");
    EXPECT_EQ(label->getContentSize(), shortText);
}
