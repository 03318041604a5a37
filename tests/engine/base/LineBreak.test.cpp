/*
 * Checks line breaking with a measure that needs no font: `tenPerCharacter` is handed in as the
 * width function, so a width of 50 means five characters. A table of texts covers the ordinary
 * cases, a second test feeds malformed UTF-8, and a third asks about single code points.
 */
#include "engine/base/LineBreak.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Ten units a character (a UTF-8 lead byte counts, its continuation bytes do not).
int tenPerCharacter(std::string_view text) {
    int n = 0;
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return 10 * n;
}

struct Case {
    const char* name;
    const char* text;
    int width;
    std::vector<std::string> lines;
};

// The width is inclusive: the quote with Lv:12 comes to exactly 60 and stays whole. 失败了呢 would fit
// in 40, yet 呢 moves down so that ！ does not open a line.
const Case kCases[] = {
    {"fits on one line", "Ahoy crew", 100, {"Ahoy crew"}},
    {"English breaks between words", "Collect the treasures", 120, {"Collect the", "treasures"}},
    {"spaces do not open or close a line", "up   your hero", 50, {"up", "your", "hero"}},
    {"a word wider than the line splits", "Treasures", 40, {"Trea", "sure", "s"}},
    {"Chinese breaks between characters", "角色等级达到上限", 30, {"角色等", "级达到", "上限"}},
    {"a closing mark takes its character down", "失败了呢！没关系", 40, {"失败了", "呢！没关", "系"}},
    {"mixed text keeps Latin words whole", "点击\"更换\"Lv:12", 60, {"点击\"更换", "\"Lv:12"}},
    {"a new line in the text stays a break", "one\ntwo three", 200, {"one", "two three"}},
    {"a character wider than the line gets its own line", "海盗", 5, {"海", "盗"}},
};

} // namespace

TEST(LineBreak, LinesStayWithinTheWidthAndBreakWhereTheScriptAllows) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto lines = breakLines(c.text, c.width, tenPerCharacter);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(LineBreak, BrokenBytesStillBreakAndNothingIsLost) {
    // The literal is split because a hex escape takes in every hex digit after it: \xfe directly
    // before c and d would read as one escape.
    const std::string text = "ab\xff\xfe"
                             "cd \xe6\xb5";
    const auto lines = breakLines(text, 20, tenPerCharacter);
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(tenPerCharacter(line), 20) << line;
        joined += line;
    }
    EXPECT_EQ(joined.size(), text.size() - 1); // only the space between the lines goes
}

TEST(LineBreak, OnlyWideScriptsBreakAnywhere) {
    EXPECT_TRUE(breaksAnywhere(U'海'));
    EXPECT_TRUE(breaksAnywhere(U'！'));
    EXPECT_TRUE(breaksAnywhere(U'カ'));
    EXPECT_FALSE(breaksAnywhere(U'a'));
    EXPECT_FALSE(breaksAnywhere(U'é'));
}
