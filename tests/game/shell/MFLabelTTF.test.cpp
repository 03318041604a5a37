/*
 * Checks labels drawn with the real game font: how text shrinks and wraps to fit a box, and how
 * text and outline are baked into one picture on a shared page. The box tests compare the asked
 * size with the drawn size and the original string with the drawn lines. The outline tests read
 * texels back from the page and compare composeOutlined with a slow reference written here.
 * Everything depends on the built pack, so the tests are skipped when its font is absent.
 */
#include "shell/MFLabelTTF.h"
#include "shell/OutlinedText.h"

#include "ShellFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <sstream>

namespace {

// The pack's game font (Latin and Chinese glyphs), read from the built pack.
class MFLabelTTFBox : public ShellFixture {
  protected:
    void SetUp() override {
        const std::string font = builtPack() + "/w640/" + MFLabelTTF::kFont;
        // The skip comes before the base SetUp, so no scene is started for a test that cannot run.
        if (builtPack().empty() || !std::filesystem::exists(font)) GTEST_SKIP() << "no pack font";
        ShellFixture::SetUp();
        // The base SetUp points the resource root at the test's store and clears the search paths,
        // so the pack's paths must be set after it or they would be overwritten.
        engine::FileUtils::instance().setResourceRoot(builtPack());
        engine::FileUtils::instance().setSearchPaths({"w640"});
    }
};

// Expected outcome for a text asked at size 30: shrinks means drawn below 30, wraps means the
// drawn text holds a line break, and belowFloor means drawn below 21, which is 0.7 of the asked
// size.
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

// Splits on any white space, so a line break put in place of a space gives the same list, while a
// break inside a word gives a different one.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

} // namespace

TEST_F(MFLabelTTFBox, TextStaysInsideItsBox) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The same text without a box gives the size to expect when no shrinking is needed.
        MFLabelTTF* natural = MFLabelTTF::create(c.text, 30, engine::Color3B::white());
        MFLabelTTF* label = MFLabelTTF::createInBox(c.text, 30, engine::Color3B::white(), c.box);
        ASSERT_NE(label, nullptr);
        const engine::Size size = label->getContentSize();
        EXPECT_LE(size.width, c.box.width);
        EXPECT_LE(size.height, c.box.height);
        EXPECT_EQ(label->getFontSize(), 30); // the asked size is kept for later rebuilds
        EXPECT_EQ(label->getDrawnSize() < 30, c.shrinks) << label->getDrawnSize();
        EXPECT_EQ(label->getDrawnSize() < 21, c.belowFloor) << label->getDrawnSize();
        // The drawn text carries the inserted line breaks; getString() must still return the text
        // as it was given.
        const std::string drawn = label->getDrawnText();
        EXPECT_EQ(drawn.find('\n') != std::string::npos, c.wraps) << drawn;
        EXPECT_EQ(label->getString(), c.text);
        if (!c.shrinks) {
            EXPECT_EQ(size, natural->getContentSize());
        }
        // English lines break only between words; Chinese anywhere, losing nothing.
        const std::string text = c.text;
        // In UTF-8 the bytes of non-ASCII characters are 0x80 or more, so this picks out the
        // English cases. The parameter is unsigned because a signed char would turn those bytes
        // negative and pass the test.
        if (std::all_of(text.begin(), text.end(), [](unsigned char ch) { return ch < 0x80; })) {
            EXPECT_EQ(words(drawn), words(text)) << drawn;
        } else {
            std::string joined = drawn;
            std::erase(joined, '\n');
            EXPECT_EQ(joined, text);
        }
    }
}

// A text that wraps shares its words out evenly: no last line of one character or one word.
TEST_F(MFLabelTTFBox, WrappedLinesAreEvenNotAnOrphanBelowAFullLine) {
    struct Wrap {
        const char* text;
        float size;
        engine::Size box;
    };
    for (const Wrap& w :
         {Wrap{"阿拉，失败了呢！没关系", 33, {194, 50}}, Wrap{"您可以去提升角色的等级", 33, {194, 50}},
          Wrap{"Collect every chest of the sea", 30, {200, 100}}}) {
        SCOPED_TRACE(w.text);
        MFLabelTTF* label = MFLabelTTF::createInBox(w.text, w.size, engine::Color3B::white(), w.box);
        ASSERT_NE(label, nullptr);
        std::vector<std::string> lines;
        std::istringstream in(label->getDrawnText());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // With a single line the narrowest and widest would be equal and the evenness check below
        // would prove nothing.
        ASSERT_GE(lines.size(), 2u) << "each case wraps";
        // Measures one line by itself, without a box but at the size the fitted label ended up
        // with, so the widths are comparable with what is on screen.
        const auto width = [&](const std::string& line) {
            return MFLabelTTF::create(line, label->getDrawnSize(), engine::Color3B::white())
                ->getContentSize()
                .width;
        };
        float widest = 0, narrowest = w.box.width;
        for (const std::string& line : lines) {
            widest = std::max(widest, width(line));
            narrowest = std::min(narrowest, width(line));
        }
        // If the widest line measures 180, for instance, the shortest must measure at least 108; a
        // lone character or short word on the last line would fall below that.
        EXPECT_GE(narrowest, widest * 0.6f) << label->getDrawnText();
    }
}

TEST_F(MFLabelTTFBox, NewTextRefitsAndAZeroBoxLetsItGrowAgain) {
    MFLabelTTF* label = MFLabelTTF::createInBox("Hi", 30, engine::Color3B::white(), {100, 50});
    const engine::Size shortText = label->getContentSize();
    label->setString("Hundred Cannons of the deep");
    EXPECT_LE(label->getContentSize().width, 100);
    EXPECT_LT(label->getDrawnSize(), 30);
    // An empty box lifts the limit. The label goes back to size 30 because the asked size was kept
    // apart from the reduced one.
    label->setBox({});
    EXPECT_EQ(label->getDrawnSize(), 30);
    EXPECT_GT(label->getContentSize().width, 100);
    label->setString("Hi");
    // After growing and shrinking, the short text must measure as it did at first, so nothing of
    // the earlier fit lingers.
    EXPECT_EQ(label->getContentSize(), shortText);
}

namespace {
// The picture a label shows: its one sprite's texels.
struct Shown {
    engine::Sprite* sprite = nullptr;
    // inked and edged count opaque texels that match a colour exactly, so blended texels at the
    // rim of a glyph fall in neither. The picture's edge is clear when clearBorder equals border.
    int inked = 0, edged = 0, clearBorder = 0, border = 0;
};

// Leaves sprite null when the label does not have exactly one child or that child is no sprite, so
// a caller must check it before use.
Shown shown(MFLabelTTF* label, engine::Color3B ink, engine::Color3B edge) {
    Shown s;
    if (label->getChildren().size() != 1) return s;
    s.sprite = dynamic_cast<engine::Sprite*>(label->getChildren()[0]);
    if (!s.sprite) return s;
    const engine::Texture2D& t = *s.sprite->getTexture();
    // The page holds other labels' pictures too, so only the texels in this sprite's own rectangle
    // are read, with rows as wide as the whole page.
    const engine::Rect r = s.sprite->getSpriteFrame()->rectInPixels();
    for (int y = int(r.minY()); y < int(r.maxY()); ++y)
        for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
            const uint8_t* p = t.pixels().data() + (size_t(y) * size_t(t.pixelsWide()) + size_t(x)) * 4;
            if (p[3] == 255 && p[0] == ink.r && p[1] == ink.g && p[2] == ink.b) ++s.inked;
            if (p[3] == 255 && p[0] == edge.r && p[1] == edge.g && p[2] == edge.b) ++s.edged;
            // One combined condition counts a corner texel once, though it lies on two sides.
            if (y == int(r.minY()) || x == int(r.minX()) || y + 1 == int(r.maxY()) ||
                x + 1 == int(r.maxX())) {
                ++s.border;
                s.clearBorder += p[3] == 0;
            }
        }
    return s;
}
} // namespace

// Text and outline come as one picture, the texts of a screen from one shared page, so they
// draw as quads of one batch; a new text frees the old one's place, and the page goes with
// the last text.
TEST_F(MFLabelTTFBox, TextAndOutlineAreOnePictureOnASharedPage) {
    // The pages are shared by all labels, so the count at the start is the baseline for the check
    // at the end rather than zero.
    const std::size_t pagesBefore = MFLabelTTF::pages().pageCount();
    // Pure red and pure blue share no channel, so ink and outline cannot be mistaken for each
    // other in the counts.
    const engine::Color3B ink{255, 0, 0}, edge{0, 0, 255};
    MFLabelTTF* crew = MFLabelTTF::createWithOut("Crew", 30, ink, edge);
    MFLabelTTF* gold = MFLabelTTF::createWithOut("Gold 120", 30, ink, edge);
    scene->addChild(crew);
    scene->addChild(gold);
    for (MFLabelTTF* label : {crew, gold}) {
        SCOPED_TRACE(label->getString());
        const Shown s = shown(label, ink, edge);
        ASSERT_NE(s.sprite, nullptr) << "one sprite";
        EXPECT_GT(s.inked, 50) << "the text in its ink";
        EXPECT_GT(s.edged, 50) << "the outline in its colour";
        EXPECT_EQ(s.clearBorder, s.border) << "nothing touches the picture's edge";
        // The text lies where it did as a plain label: outline stroke in from the content's corner.
        const engine::Size size = label->getContentSize();
        const engine::Rect frame = s.sprite->boundingBox();
        EXPECT_NEAR((frame.minX() + frame.maxX()) / 2, size.width / 2, 0.01);
        EXPECT_NEAR((frame.minY() + frame.maxY()) / 2, size.height / 2, 0.01);
    }
    EXPECT_EQ(shown(crew, ink, edge).sprite->getTexture(), shown(gold, ink, edge).sprite->getTexture());
    engine::DrawList list;
    scene->visit(list, engine::AffineTransform::identity());
    EXPECT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.quadCount(), 2u);

    const engine::Rect before = shown(gold, ink, edge).sprite->getSpriteFrame()->rectInPixels();
    // The detour through another text makes the label give up its place, so getting the same
    // rectangle back shows that the space is used again.
    gold->setString("Gold 95");
    gold->setString("Gold 120");
    EXPECT_EQ(shown(gold, ink, edge).sprite->getSpriteFrame()->rectInPixels(), before)
        << "the freed place again";
    scene->removeAllChildrenWithCleanup(true);
    // Removing the labels from the scene is not enough: the pool still holds the references from
    // create(), and the page can go only when those are released too.
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(MFLabelTTF::pages().pageCount(), pagesBefore);
}

namespace {
// The outline as first written, slowly: every output pixel sums the squared coverage of all 73
// stamps, each read between pixels from the text with its edge pixels repeated outwards.
engine::Image outlinedByDefinition(const engine::Image& text, float radius, int pad, engine::Color3B ink,
                                   engine::Color3B edge) {
    const int tw = text.width, th = text.height;
    engine::Image out{tw + 2 * pad, th + 2 * pad, {}};
    out.pixels.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    // Reads the text's alpha as 0 to 1. Clamping matters for a sample within half a pixel of the
    // border, whose neighbours may be at -1 or at tw or th.
    const auto at = [&](int x, int y) {
        x = std::clamp(x, 0, tw - 1);
        y = std::clamp(y, 0, th - 1);
        return text.pixels[(size_t(y) * size_t(tw) + size_t(x)) * 4 + 3] / 255.f;
    };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float cover = 0;
            // Both 0 and 360 are included, so the stamp at that angle counts twice; this is how
            // 360 / 5 + 1 makes 73.
            for (int degrees = 0; degrees <= 360; degrees += 5) {
                const float a = engine::degreesToRadians(float(degrees));
                const float u = x + 0.5f - (pad + std::sin(a) * radius);
                const float v = y + 0.5f - (pad - std::cos(a) * radius);
                // A stamp adds nothing outside its own rectangle; without this test the clamping
                // in at() would smear its border pixels outwards for ever.
                if (u < 0 || u >= tw || v < 0 || v >= th) continue;
                const int x0 = int(std::floor(u - 0.5f)), y0 = int(std::floor(v - 0.5f));
                const float fx = u - 0.5f - x0, fy = v - 0.5f - y0;
                const float c = (1 - fx) * (1 - fy) * at(x0, y0) + fx * (1 - fy) * at(x0 + 1, y0) +
                                (1 - fx) * fy * at(x0, y0 + 1) + fx * fy * at(x0 + 1, y0 + 1);
                // Squaring weakens partial coverage: a half-covered stamp adds 0.25, so four of
                // them are needed to fill a pixel.
                cover += c * c;
            }
            cover = std::min(cover, 1.f);
            const bool onText = x >= pad && x < pad + tw && y >= pad && y < pad + th;
            const float inked = onText ? at(x - pad, y - pad) : 0;
            uint8_t* p = out.pixels.data() + (size_t(y) * size_t(out.width) + size_t(x)) * 4;
            const engine::Color3B both[2] = {ink, edge};
            for (int c = 0; c < 3; ++c) {
                // Indexes the channels from r, which relies on r, g and b being adjacent bytes in
                // that order.
                const float i = (&both[0].r)[c], e = (&both[1].r)[c];
                // Ink lies over the edge, which shows through only where ink is missing. With ink
                // 255, edge 0, inked 0.5 and cover 1 the channel is 127.5, rounded to 128.
                p[c] = uint8_t(std::lround(i * inked + e * cover * (1 - inked)));
            }
            p[3] = uint8_t(std::lround(255 * (inked + cover * (1 - inked))));
        }
    return out;
}
} // namespace

// The outline is composed only where ink is near, and a pixel stops adding stamps once it is
// full: the picture must be the one every stamp everywhere gives, the outline in its own colour
// (a light edge stays its colour where stamps pile up, never brighter than its coverage).
TEST_F(MFLabelTTFBox, TheQuickOutlineIsTheOneEveryStampGives) {
    struct Outline {
        const char* text;
        int pixelSize;
        float radius;
        engine::Color3B ink, edge;
    };
    // Each radius is the pixel size divided by 15, such as 33 / 15 = 2.2, so small and large
    // strokes and fractional offsets are all tried.
    const Outline kOutlines[] = {
        {"Crew 120", 30, 2.f, engine::Color3B::white(), {0, 0, 0}},
        {"招募英雄", 33, 2.2f, MFLabelTTF::kInkOnCream, MFLabelTTF::kEdgeOnCream},
        {"Lv:1/200", 18, 1.2f, {255, 0, 0}, {0, 0, 255}},
        {"Hundred Cannons", 54, 3.6f, {20, 200, 40}, {200, 120, 60}},
    };
    for (const Outline& o : kOutlines) {
        SCOPED_TRACE(o.text);
        engine::TextStyle style;
        style.fontFile = MFLabelTTF::fontFile();
        style.pixelSize = o.pixelSize;
        const engine::Image text = engine::TextRasterizer::instance().render(o.text, style);
        ASSERT_FALSE(text.empty());
        // Rounding up and adding one leaves a clear pixel around the outline: radius 3.6 gives pad
        // 5, so the outermost stamp starts 1.4 pixels in.
        const int pad = int(std::ceil(o.radius)) + 1;
        const engine::Image quick = composeOutlined(text, o.radius, pad, o.ink, o.edge);
        const engine::Image slow = outlinedByDefinition(text, o.radius, pad, o.ink, o.edge);
        ASSERT_EQ(quick.width, slow.width);
        ASSERT_EQ(quick.height, slow.height);
        int worst = 0, edged = 0;
        for (size_t i = 0; i < slow.pixels.size(); ++i)
            worst = std::max(worst, std::abs(int(quick.pixels[i]) - int(slow.pixels[i])));
        for (size_t i = 0; i < slow.pixels.size(); i += 4)
            edged += slow.pixels[i + 3] == 255 && slow.pixels[i] == o.edge.r &&
                     slow.pixels[i + 1] == o.edge.g && slow.pixels[i + 2] == o.edge.b;
        // A difference of one step per byte is allowed for rounding, since the two versions may
        // add their fractions differently.
        EXPECT_LE(worst, 1);
        EXPECT_GT(edged, 50) << "a full outline in its own colour";
    }
}
