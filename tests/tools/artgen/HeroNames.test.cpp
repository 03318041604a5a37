/*
 * Checks that applyHeroNames fills the heroes of a parsed manifest from a JSON table, and refuses
 * a table that is malformed or lacks one of them. Both tests start from the same two-hero manifest
 * and look either at the filled names or at the error text.
 */
#include "HeroNames.h"

#include <gtest/gtest.h>

using namespace artgen;

namespace {
Manifest twoHeroes() {
    Manifest m;
    std::string error;
    EXPECT_TRUE(parseManifest("hero 1000 a:b boat right\nhero 1018 a:c wave right\n", m, error)) << error;
    return m;
}
} // namespace

TEST(HeroNames, ComeFromTheHeroTable) {
    Manifest m = twoHeroes();
    std::string error;
    // The records come in the opposite order to the manifest's heroes, so a match by position
    // instead of by ID would swap the names.
    ASSERT_TRUE(applyHeroNames(R"({"heros": [
        {"ID": 1018, "name": "人鱼", "enName": "Mermaid", "skill2Name": "潮", "enSkill2Name": "Tide"},
        {"ID": 1000, "name": "水手", "enName": "Pip", "skill2Name": "拳", "enSkill2Name": "Fist"}]})",
                               m, error))
        << error;
    EXPECT_EQ(m.hero(1000)->nameEn, "Pip");
    EXPECT_EQ(m.hero(1000)->skillZh, "拳");
    EXPECT_EQ(m.hero(1018)->nameZh, "人鱼");
    EXPECT_EQ(m.hero(1018)->skillEn, "Tide");
}

TEST(HeroNames, AHeroWithoutARecordOrABadTableIsRefused) {
    struct Case {
        const char* table;
        const char* named;
    };
    const Case cases[] = {
        {R"({"heros": [{"ID": 1000, "name": "a", "enName": "b"}]})", "hero 1018"},
        {R"({"heroes": []})", "hero table"},
        {R"([1, 2)", "hero table"},
    };
    for (const Case& c : cases) {
        Manifest m = twoHeroes();
        std::string error;
        EXPECT_FALSE(applyHeroNames(c.table, m, error)) << c.table;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}
