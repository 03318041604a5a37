/*
 * Checks the reader of XML property lists and the value tree it returns. Text goes through parse,
 * or through load and the file search paths, and comes back as nested values whose getters convert
 * or fall back to a default. Input that cannot be read gives no value and one warning, which the
 * tests collect with LogCapture.
 */
#include "engine/services/PropertyList.h"

#include "engine/services/FileUtils.h"

#include "engine/services/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::PlistValue;
using engine::PropertyList;

namespace {

// Holds one of every kind the tests read. "zeta.png" stands before "alpha.png" so that sorting the
// keys would be noticed, and the data is broken over indented lines.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist SYSTEM "plist.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>zeta.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{60,62}}</string>
            <key>offset</key><string>{-1.5, 0}</string>
            <key>rotated</key><false/>
            <key>sourceSize</key><string>{64,64}</string>
        </dict>
        <key>alpha.png</key>
        <dict>
            <key>frame</key><string>{{64,0},{32,32}}</string>
            <key>rotated</key><true/>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>scale</key><real>0.5</real>
        <key>blank</key><string> </string>
        <key>made</key><date>2014-03-01T10:00:00Z</date>
        <key>blob</key><data>
            SGVs
            bG8=
        </data>
        <key>list</key><array><integer>-7</integer><string>x</string><array/></array>
    </dict>
</dict>
</plist>)";

} // namespace

TEST(PropertyList, ReadsEveryKindAndKeepsKeyOrder) {
    auto plist = PropertyList::parse(kSheet, "sheet.plist");
    ASSERT_TRUE(plist.has_value());
    ASSERT_TRUE(plist->isDict());

    const PlistValue& frames = (*plist)["frames"];
    ASSERT_EQ(frames.size(), 2u);
    // dict() lists the entries in file order, unlike the look-up by name used below.
    EXPECT_EQ(frames.dict()[0].first, "zeta.png");
    EXPECT_EQ(frames.dict()[1].first, "alpha.png");

    const PlistValue& zeta = frames["zeta.png"];
    EXPECT_EQ(zeta["frame"].asRect(), engine::Rect(2, 4, 60, 62));
    EXPECT_EQ(zeta["offset"].asVec2(), engine::Vec2(-1.5f, 0));
    EXPECT_EQ(zeta["sourceSize"].asSize(), engine::Size(64, 64));
    EXPECT_EQ(zeta["rotated"].type(), PlistValue::Type::Bool);
    // The default is true, so false can come only from the file.
    EXPECT_FALSE(zeta["rotated"].asBool(true));
    EXPECT_TRUE(frames["alpha.png"]["rotated"].asBool());

    const PlistValue& meta = (*plist)["metadata"];
    EXPECT_EQ(meta["format"].type(), PlistValue::Type::Integer);
    EXPECT_EQ(meta["format"].asInt(), 2);
    EXPECT_FLOAT_EQ(meta["scale"].asFloat(), 0.5f);
    // A string of one blank is a value: it must not be trimmed away or taken as missing.
    EXPECT_EQ(meta["blank"].asString("unset"), " ");
    EXPECT_EQ(meta["made"].type(), PlistValue::Type::Date);
    EXPECT_EQ(meta["made"].asString(), "2014-03-01T10:00:00Z");
    EXPECT_EQ(meta["blob"].type(), PlistValue::Type::Data);
    // The line breaks and indentation inside the data element are skipped before decoding.
    EXPECT_EQ(meta["blob"].bytes(), "Hello");

    const PlistValue& list = meta["list"];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInt(), -7);
    EXPECT_EQ(list[1].asString(), "x");
    EXPECT_TRUE(list[2].isArray());
    EXPECT_EQ(list[2].size(), 0u);

    // Missing entries chain to None and give the defaults.
    EXPECT_EQ((*plist)["nope"]["deeper"].asInt(9), 9);
    EXPECT_EQ(list[99].asString("d"), "d");
    // find tells a missing key by a null pointer, where the index operator gives a None value that
    // can be indexed further.
    EXPECT_EQ(plist->find("nope"), nullptr);
    EXPECT_TRUE(meta["format"]["x"].isNone());
}

TEST(PropertyList, ScalarsConvertBetweenKinds) {
    // What each getter must return when given the defaults "def", -1, -1 and true. Those values in
    // a row mean that there was nothing to convert, though a true bool may also be a real one.
    struct Case {
        PlistValue value;
        std::string asString;
        int asInt;
        double asDouble;
        bool asBool;
    };
    // Fractions are cut towards zero, so 2.75 gives 2 and -2.75 gives -2. 1 << 40 is too large for
    // an int and stops at INT32_MAX, while the text and the double keep it exactly. Blanks around
    // a number in a string are ignored for numbers but kept in the text.
    const Case cases[] = {
        {PlistValue::makeInteger(3), "3", 3, 3.0, true},
        {PlistValue::makeInteger(0), "0", 0, 0.0, false},
        {PlistValue::makeInteger(int64_t(1) << 40), "1099511627776", INT32_MAX, 1099511627776.0, true},
        {PlistValue::makeReal(2.75), "2.75", 2, 2.75, true},
        {PlistValue::makeReal(-2.75), "-2.75", -2, -2.75, true},
        {PlistValue::makeBool(true), "true", 1, 1.0, true},
        {PlistValue::makeString("2.5"), "2.5", 2, 2.5, true},
        {PlistValue::makeString(" 12 "), " 12 ", 12, 12.0, true},
        {PlistValue::makeString("YES"), "YES", -1, -1.0, true},
        {PlistValue::makeString("false"), "false", -1, -1.0, false},
        {PlistValue::makeString("abc"), "abc", -1, -1.0, true},
        {PlistValue::makeArray({}), "def", -1, -1.0, true},
        {PlistValue(), "def", -1, -1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asString("def"), c.asString);
        EXPECT_EQ(c.value.asInt(-1), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(-1), c.asDouble);
        EXPECT_EQ(c.value.asBool(true), c.asBool);
    }
}

// Blanks are accepted around braces, commas and numbers, but the shape must fit exactly.
TEST(PropertyList, BraceStrings) {
    EXPECT_EQ(engine::parseVec2("{3,4}"), engine::Vec2(3, 4));
    EXPECT_EQ(engine::parseVec2(" { -1.25 , 2e1 } "), engine::Vec2(-1.25f, 20));
    EXPECT_EQ(engine::parseSize("{640,960}"), engine::Size(640, 960));
    EXPECT_EQ(engine::parseRect("{{0,1},{2,3}}"), engine::Rect(0, 1, 2, 3));
    EXPECT_EQ(engine::parseRect("{ {0, 1}, {2, 3} }"), engine::Rect(0, 1, 2, 3));
    // Near misses for a pair: too few or too many numbers, a missing brace, text after the end, or
    // a nested pair.
    for (const char* bad :
         {"", "{}", "{1}", "{1,}", "{1,2", "1,2", "{1,2}x", "{a,b}", "{1,2,3}", "{{1,2}}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::parseVec2(bad).has_value());
    }
    // A rectangle needs an outer pair of braces around two inner pairs, with a comma between them.
    for (const char* bad :
         {"", "{1,2}", "{{1,2}}", "{{1,2},{3,4}", "{{1,2},{3,4}}}", "{1,2},{3,4}", "{{1,2};{3,4}}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::parseRect(bad).has_value());
    }
    // A string that is not a pair keeps the default.
    EXPECT_EQ(PlistValue::makeString("oops").asVec2({7, 8}), engine::Vec2(7, 8));
    EXPECT_EQ(PlistValue::makeInteger(1).asRect({1, 2, 3, 4}), engine::Rect(1, 2, 3, 4));
}

TEST(PropertyList, MalformedInputGivesNothingAndOneWarningNamingTheSource) {
    // Each text breaks one thing, such as a key without a value, a fraction in an integer, an
    // unknown element, a wrong closing tag or a plist with nothing in it.
    const char* cases[] = {
        "",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><dict><key>a</key><integer>1.5</integer></dict></plist>",
        "<plist><dict><key>a</key><real>fast</real></dict></plist>",
        "<plist><array><data>@@@@</data></array></plist>",
        "<plist><array><widget/></array></plist>",
        "<plist><dict><key>a</key><string>unclosed</dict></plist>",
        "<plist version=\"1.0\"></plist>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // A new capture for each text, so the count below belongs to that text alone.
        LogCapture log;
        EXPECT_FALSE(PropertyList::parse(text, "broken.plist").has_value());
        // Must stop the test on failure, because the next line reads the first warning.
        ASSERT_EQ(log.warnings.size(), 1u);
        EXPECT_NE(log.warnings[0].find("broken.plist"), std::string::npos);
    }
}

TEST(PropertyList, DeepNestingIsRefusedNotACrash) {
    // The tags are balanced and the content is valid, so the depth of 5000 is the one reason to
    // refuse it.
    std::string text = "<plist>";
    for (int i = 0; i < 5000; ++i)
        text += "<array>";
    for (int i = 0; i < 5000; ++i)
        text += "</array>";
    text += "</plist>";
    LogCapture log;
    EXPECT_FALSE(PropertyList::parse(text, "deep.plist").has_value());
    EXPECT_EQ(log.warnings.size(), 1u);
}

TEST(PropertyList, LoadsThroughTheSearchPaths) {
    // The process id keeps test programs running side by side out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("plist-" + std::to_string(::getpid()));
    fs::create_directories(root / "w640");
    std::ofstream(root / "w640/sheet.plist") << kSheet;
    auto& files = engine::FileUtils::instance();
    files.setResourceRoot(root.string());
    // The bare name "sheet.plist" can now be found as w640/sheet.plist below the root.
    files.setSearchPaths({"w640"});

    auto sheet = PropertyList::load("sheet.plist");
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ((*sheet)["metadata"]["format"].asInt(), 2);

    // Starts after the successful load, so the single warning expected below comes from the
    // missing file.
    LogCapture log;
    EXPECT_FALSE(PropertyList::load("missing.plist").has_value());
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("missing.plist"), std::string::npos);
    fs::remove_all(root);
}
