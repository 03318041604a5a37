/*
 * Tests how the host's language code chooses one of three text files and how keyed texts come out
 * for display. The rules are checked through static functions, the loading through lists built for
 * a given code, and the run-wide path through MFUtils and the hero table. On that last path the
 * language source has to be set before the first lookup.
 */
#include "data/XYLanguageConfList.h"

#include "../HostLanguage.h"
#include "data/MFHeroConfList.h"
#include "shell/MFUtils.h"

#include "ConfFixture.h"

class Language : public ConfFixture {
  protected:
    void writeLanguageFiles() {
        write("conf/language_font_ch.txt", R"({"f_get": "获得", "f_sale": "五折 50%% 优惠"})");
        write("conf/language_font_tw.txt", R"({"f_get": "獲得", "f_sale": "五折 50%% 優惠"})");
        write("conf/language_font_en.txt", R"({"f_get": "Get", "f_sale": "50%% off", "f_num": 5})");
    }
};

TEST(LanguageChoice, HostCodeChoosesTheKind) {
    // The match is exact: an underscore, lower case or a trailing space is enough to miss, and
    // whatever misses gets English, kind 3.
    const struct {
        const char* code;
        int kind;
    } cases[] = {{"zh-CN", 1}, {"zh-TW", 2}, {"zh_CN", 3}, {"zh-cn", 3}, {"", 3}, {"en", 3}, {"zh-CN ", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(XYLanguageConfList::chooseKind(c.code), c.kind) << c.code;
    EXPECT_STREQ(XYLanguageConfList::textFileForKind(1), "conf/language_font_ch.txt");
    EXPECT_STREQ(XYLanguageConfList::textFileForKind(2), "conf/language_font_tw.txt");
    EXPECT_STREQ(XYLanguageConfList::textFileForKind(3), "conf/language_font_en.txt");
}

TEST(LanguageChoice, TextsAreShownNotFormatted) {
    // Only doubled percent signs change, each pair becoming one, so four give two. Sequences such
    // as %s stay as they are, and so does a single sign at the end.
    const struct {
        std::string raw, shown;
    } cases[] = {{"50%% off", "50% off"}, {"%s%n%d", "%s%n%d"}, {"%%%%", "%%"}, {"100%", "100%"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(XYLanguageConfList::displayText(c.raw), c.shown) << c.raw;
    // Longer texts are cut, so 20000 bytes come back as kMaxTextBytes.
    EXPECT_EQ(XYLanguageConfList::displayText(std::string(20000, 'a')).size(),
              XYLanguageConfList::kMaxTextBytes);
}

TEST_F(Language, EachCodeReadsItsOwnFile) {
    writeLanguageFiles();
    // fr-FR has no file of its own and shows the English texts.
    const struct {
        const char* code;
        const char* get;
        const char* sale;
    } cases[] = {
        {"zh-CN", "获得", "五折 50% 优惠"}, {"zh-TW", "獲得", "五折 50% 優惠"}, {"fr-FR", "Get", "50% off"}};
    for (const auto& c : cases) {
        XYLanguageConfList language(c.code);
        EXPECT_EQ(language.getString("f_get"), c.get) << c.code;
        EXPECT_EQ(language.getString("f_sale"), c.sale) << c.code;
    }
}

TEST_F(Language, MissingKeysAndBrokenFilesGiveEmptyText) {
    writeLanguageFiles();
    XYLanguageConfList english("en");
    EXPECT_EQ(english.getString("f_none"), "");
    // A second lookup of the missing key has to give the same empty text as the first.
    EXPECT_EQ(english.getString("f_none"), "");
    EXPECT_EQ(english.getString("f_num"), ""); // not a text
    EXPECT_TRUE(logged("f_none"));

    // An array is valid JSON but has no keys. The kind is still 1, because it comes from the code
    // and not from the file.
    write("conf/language_font_ch.txt", "[]");
    XYLanguageConfList notAnObject("zh-CN");
    EXPECT_EQ(notAnObject.getLanType(), 1);
    EXPECT_EQ(notAnObject.getString("f_get"), "");

    std::filesystem::remove(m_root / "conf/language_font_tw.txt");
    XYLanguageConfList missing("zh-TW");
    EXPECT_EQ(missing.getLanType(), 2);
    EXPECT_EQ(missing.getString("f_get"), "");
}

// The run's language is chosen once per process, so each host code is its own case.
class RunLanguage : public Language, public ::testing::WithParamInterface<const char*> {};

TEST_P(RunLanguage, KeyedTextsPicturesAndTablesFollowTheHost) {
    writeLanguageFiles();
    write("conf/hero.txt", R"({"heros": [{"ID": 1000, "name": "小水手", "enName": "Deckhand"}]})");
    std::string code = GetParam();
    FixedLanguage host(code);
    // Set before the lookups below, since the first one settles the language. The source is passed
    // by address, so host has to stay alive while they run.
    XYLanguageConfList::setLanguageSource(&host);

    int kind = XYLanguageConfList::chooseKind(code);
    bool english = kind == XYLanguageConfList::kEnglish;
    EXPECT_EQ(MFUtils::getLanType(), kind);
    const char* shown[] = {"获得", "獲得", "Get"};
    // Kinds start at 1 and the array at 0, hence the subtraction.
    EXPECT_EQ(MFUtils::getStringBykey("f_get"), shown[kind - 1]);
    EXPECT_EQ(MFUtils::getStringBykey("f_sale"), english     ? "50% off"
                                                 : kind == 1 ? "五折 50% 优惠"
                                                             : "五折 50% 優惠");
    // Picture names get the _en ending in an English run only; both Chinese kinds use the plain
    // name.
    EXPECT_EQ(MFUtils::fileToEn("set_btn"), english ? "set_btn_en" : "set_btn");
    // The hero file has no separate traditional name, so a zh-TW run shows the same name as zh-CN.
    EXPECT_EQ(MFHeroConfList::getInstance()->getHeroConfByID(1000)->m_name, english ? "Deckhand" : "小水手");
}

// en-US matches neither Chinese code, so it covers the English fallback.
INSTANTIATE_TEST_SUITE_P(HostCodes, RunLanguage, ::testing::Values("zh-CN", "zh-TW", "en-US"));
