/*
 * Tests how JSON values become ints, texts and floats, and how table files become records. The
 * first tests work on values in memory; the later ones write files and read them with
 * loadDocument() or readTable(), which passes each object of the named array to a callback. Unfit
 * data gives a default or a clamped value instead of an abort.
 */
#include "data/JsonRead.h"

#include "ConfFixture.h"

#include <json/reader.h>

#include <cfloat>
#include <climits>

namespace {

Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    // A failed parse marks the test as failed and shows the text, but the function still returns a
    // value.
    EXPECT_TRUE(Json::parseFromStream(builder, in, &v, &errors)) << text;
    return v;
}

struct Conversion {
    const char* json;
    int asInt;
    const char* asText;
    float asFloat;
};

} // namespace

TEST(JsonRead, EveryKindConvertsWithoutAborting) {
    // Fractions are cut toward zero, so -2.9 gives -2. A quoted 50 is text and gives the number 0.
    // Only strings and booleans have a text form. Numbers out of range stop at the nearest limit,
    // and 1e300 stops at FLT_MAX as a float.
    const Conversion cases[] = {
        {"5", 5, "", 5.0f},
        {"-7", -7, "", -7.0f},
        {"2.9", 2, "", 2.9f},
        {"-2.9", -2, "", -2.9f},
        {"true", 1, "true", 1.0f},
        {"false", 0, "false", 0.0f},
        {"\"50\"", 0, "50", 0.0f},
        {"null", 0, "", 0.0f},
        {"[1, 2]", 0, "", 0.0f},
        {"{\"a\": 1}", 0, "", 0.0f},
        {"3000000000", INT_MAX, "", 3e9f},
        {"-3000000000", INT_MIN, "", -3e9f},
        {"18446744073709551615", INT_MAX, "", 1.8446744e19f},
        {"1e12", INT_MAX, "", 1e12f},
        {"-1e12", INT_MIN, "", -1e12f},
        {"1e300", INT_MAX, "", FLT_MAX},
    };
    for (const auto& c : cases) {
        // Wrapped in an array, so that a bare value such as null is parsed as an element and not
        // as the root.
        Json::Value v = parse(std::string("[") + c.json + "]")[0];
        bool clamped = false;
        EXPECT_EQ(JsonRead::toInt(v, &clamped), c.asInt) << c.json;
        // No row contains an exact int limit, so a limit in the result can only come from
        // clamping.
        EXPECT_EQ(clamped, c.asInt == INT_MAX || c.asInt == INT_MIN) << c.json;
        EXPECT_EQ(JsonRead::toText(v), c.asText) << c.json;
        EXPECT_FLOAT_EQ(JsonRead::toFloat(v), c.asFloat) << c.json;
    }
}

TEST(JsonRead, RecordThatIsNotAnObjectReadsAsDefaults) {
    Json::Value five(5);
    JsonRead::ConfRecord record(five, "conf/x.txt", 3);
    EXPECT_FALSE(record.has("ID"));
    EXPECT_EQ(record.getInt("ID"), 0);
    EXPECT_EQ(record.getText("name"), "");
    EXPECT_FALSE(record.getIntArray("COPIES").has_value());
    // An absent field leaves the variable as it was, so the caller's default of 6 survives, where
    // getInt() would have given 0.
    int kept = 6;
    record.readOptional("change", kept);
    EXPECT_EQ(kept, 6);
}

using JsonReadFiles = ConfFixture;

TEST_F(JsonReadFiles, DocumentsWithCommentsOrAByteOrderMarkParse) {
    // The first three bytes are the UTF-8 byte order mark; a line comment and a block comment
    // follow.
    write("conf/a.txt", "\xEF\xBB\xBF// a table\n{\"k\": [1] /* one */}");
    auto doc = JsonRead::loadDocument("conf/a.txt");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ((*doc)["k"][0].asInt(), 1);
}

TEST_F(JsonReadFiles, MissingOrBrokenFilesReadNothingAndSaySo) {
    write("conf/broken.txt", "{\"gates\": [");
    write("conf/wrongroot.txt", "{\"gates\": {\"ID\": 1}}");
    // The brackets balance, so the nesting depth alone makes this file unreadable.
    write("conf/deep.txt", "{\"gates\": " + std::string(5000, '[') + std::string(5000, ']') + "}");
    int built = 0;
    auto count = [&](const JsonRead::ConfRecord&) { ++built; };
    for (const char* file : {"conf/absent.txt", "conf/broken.txt", "conf/wrongroot.txt", "conf/deep.txt"}) {
        EXPECT_FALSE(JsonRead::readTable(file, "gates", count)) << file;
        EXPECT_TRUE(logged(file)) << file;
    }
    EXPECT_EQ(built, 0);
}

TEST_F(JsonReadFiles, OnlyObjectsBecomeRecords) {
    write("conf/mixed.txt", R"({"gates": [5, "x", [1], null, {"ID": 7}, true]})");
    std::vector<int> ids;
    EXPECT_TRUE(JsonRead::readTable("conf/mixed.txt", "gates",
                                    [&](const JsonRead::ConfRecord& r) { ids.push_back(r.getInt("ID")); }));
    EXPECT_EQ(ids, std::vector<int>{7});
    // Record numbers are positions in the array, skipped elements included: the boolean is record
    // 5, although only one record was built before it.
    EXPECT_TRUE(logged("record 0 is a number"));
    EXPECT_TRUE(logged("record 5 is a boolean"));
}
