/*
 * Checks the hero sheet and the step box it opens for upgrades and evolutions: when a step is
 * offered, what it costs and what the sheet shows afterwards. The fixture installs a price table
 * of its own before each test, which sets the level and the currencies and then presses buttons. A
 * confirmed step changes the save and posts a notification, from which the sheet redraws its lines
 * and plays the celebration.
 */
#include "panels/MFHeroInfoBox.h"
#include "panels/MFPanelKit.h"

#include "PanelFixture.h"

#include "panels/MFHeroChangeBox.h"
#include "panels/MFJHUPBox.h"

#include "engine/scene/Sprite.h"

#include <algorithm>

namespace {

// Bands 2-30 at 500 bailey and 31-60 at 20 diamonds; `upTo` ends the table early.
std::string bands(int upTo = 200) {
    // The bands start at 2 because they are looked up by the level to be reached, and no step
    // leads to level 1.
    std::string json = R"({"upCoasts": [{"up_lvMin": 2, "up_lvMax": 30, "coast_type": 2, "coast_num": 500})";
    if (upTo > 30)
        json += R"(, {"up_lvMin": 31, "up_lvMax": 60, "coast_type": 1, "coast_num": 20})"
                R"(, {"up_lvMin": 61, "up_lvMax": 200, "coast_type": 2, "coast_num": 900})";
    return json + "]}";
}

class HeroSheet : public PanelFixture {
  protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be checked here
        // before going on.
        if (IsSkipped()) return;
        std::map<std::string, std::string> tables = m_tables;
        // emplace keeps an entry that is already there, so a derived fixture can bring its own
        // upcoast.txt.
        tables.emplace("upcoast.txt", bands(m_bandsUpTo));
        usePack(tables);
    }
    MFHeroInfoBox* open() {
        MFHeroInfoBox* box = MFHeroInfoBox::create();
        EXPECT_NE(box, nullptr);
        if (box) NBSixthLayer::getInstance()->addChild(box);
        step(60);
        return box;
    }
    void press(engine::Node* box, int tag) {
        MFButton* b = button(box, tag);
        ASSERT_NE(b, nullptr) << "button " << tag;
        tap(centre(b));
        step(60);
    }
    // Gives the first step box on the layer, or null, which the tests read as "no box was opened".
    static MFJHUPBox* stepBox() {
        const std::vector<MFJHUPBox*> boxes = all<MFJHUPBox>(NBSeventhLayer::getInstance());
        return boxes.empty() ? nullptr : boxes.front();
    }
    static std::string firstLine(const MFHeroInfoBox* box) {
        const std::vector<std::string> lines = texts(box->getTextContainer());
        return lines.empty() ? "" : lines.front();
    }
    static bool endsWith(const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }
    // Derived fixtures change these two in their constructors, which run before SetUp turns them
    // into the pack.
    int m_bandsUpTo = 200;
    std::map<std::string, std::string> m_tables;
};

class HeroSheetShortBands : public HeroSheet {
  protected:
    HeroSheetShortBands() { m_bandsUpTo = 30; }
};

class HeroSheetNoQuality : public HeroSheet {
  protected:
    HeroSheetNoQuality() {
        // The hero's row has no quality field, which is the case under test.
        m_tables["hero.txt"] = R"({"heros": [{"ID": 1000, "name": "a", "enName": "a", "firstAttack": 12,
            "firstLife": 320, "growAttack": 3, "growLife": 28, "skill2Name": "s", "enSkill2Name": "s"}]})";
    }
};

TEST_F(HeroSheetNoQuality, AHeroWithoutAQualityHasTheFirstCap) {
    MFHeroInfoBox* box = open();
    EXPECT_TRUE(endsWith(firstLine(box), "Lv:1/60")) << firstLine(box);
}

TEST_F(HeroSheet, AtTheCapNoStepBoxOpensUntilAnEvolutionRaisesIt) {
    MFUtils::setHeroLv(1000, 60); // hero 1000 starts at quality 1
    // The evolution costs 100 diamonds, so 50 remain after it.
    MFUtils::setZhuangshi(150);
    MFHeroInfoBox* box = open();
    EXPECT_TRUE(endsWith(firstLine(box), "Lv:60/60")) << firstLine(box);
    // Counts afresh on each call, since a redraw may replace the stars; a missing star node counts
    // as 0.
    auto qualityStars = [box] {
        const engine::Node* stars = box->getTextContainer()->getChildByTag(MFPanelKit::kQualityStarsTag);
        return stars ? stars->getChildrenCount() : 0u;
    };
    EXPECT_EQ(qualityStars(), 1u);
    press(box, MFHeroInfoBox::kUpgradeTag);
    EXPECT_EQ(stepBox(), nullptr);
    ASSERT_EQ(toasts().size(), 1u);
    tap({10, 10}); // the message goes with the next touch
    EXPECT_TRUE(toasts().empty());

    // The reference follows later posts, so it is taken before the evolution and read after it.
    int& evolved = count("HERO_JINHUA");
    press(box, MFHeroInfoBox::kEvolveTag);
    ASSERT_NE(stepBox(), nullptr);
    press(stepBox(), MFJHUPBox::kConfirmTag);
    EXPECT_EQ(stepBox(), nullptr);
    EXPECT_EQ(evolved, 1);
    EXPECT_EQ(MFUtils::getHeroPinzhi(1000), 2);
    EXPECT_EQ(MFUtils::getZhuangshi(), 50);
    EXPECT_TRUE(endsWith(firstLine(box), "Lv:60/90")) << firstLine(box);
    EXPECT_EQ(qualityStars(), 2u) << "the evolution shows as a second star";

    // Level 60 is now below the cap of 90, so the same button that was refused above opens a box.
    press(box, MFHeroInfoBox::kUpgradeTag);
    EXPECT_NE(stepBox(), nullptr);
}

TEST_F(HeroSheet, TheHighestQualityNeverOpensAnEvolution) {
    MFUtils::setHeroPinzhi(1000, 5);
    // Plenty of diamonds, so the refusal can only come from the quality.
    MFUtils::setZhuangshi(100000);
    MFHeroInfoBox* box = open();
    press(box, MFHeroInfoBox::kEvolveTag);
    EXPECT_EQ(stepBox(), nullptr);
    EXPECT_EQ(toasts().size(), 1u);
    EXPECT_EQ(MFJHUPBox::create(1000, MFJHUPBox::kEvolution), nullptr);
    EXPECT_EQ(MFUtils::getHeroPinzhi(1000), 5);
}

struct UpgradeCase {
    int level;
    int diamonds, bailey;
    int wantDiamonds, wantBailey, wantLevel;
};

TEST_F(HeroSheet, EachStepIsPricedByTheBandOfItsTargetLevel) {
    // The price depends on the level reached: from 30 the target is 31, which costs 20 diamonds. A
    // lookup by the current level would ask 500 bailey there, and would find no band at all at
    // level 1.
    const UpgradeCase cases[] = {
        {1, 0, 500, 0, 0, 2},         // bailey band, exactly enough
        {30, 20, 0, 0, 0, 31},        // 30 -> 31 is in the diamond band
        {29, 5, 499, 5, 499, 29},     // refused: too little bailey
        {30, 19, 9999, 19, 9999, 30}, // refused: too few diamonds
    };
    // The count runs on through all the cases, so the expected value is a running sum too: 1, 2,
    // 2, 2.
    int& ups = count("HERO_UP");
    int wantUps = 0;
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.level);
        MFUtils::setHeroLv(1000, c.level);
        MFUtils::setZhuangshi(c.diamonds);
        MFUtils::setBeili(c.bailey);
        MFJHUPBox* up = MFJHUPBox::create(1000, MFJHUPBox::kUpgrade);
        ASSERT_NE(up, nullptr);
        NBSeventhLayer::getInstance()->addChild(up);
        step(60);
        press(up, MFJHUPBox::kConfirmTag);
        const bool stepped = c.wantLevel != c.level;
        wantUps += stepped;
        EXPECT_EQ(MFUtils::getHeroLv(1000), c.wantLevel);
        EXPECT_EQ(MFUtils::getZhuangshi(), c.wantDiamonds);
        EXPECT_EQ(MFUtils::getBeili(), c.wantBailey);
        EXPECT_EQ(ups, wantUps) << "one HERO_UP per step";
        EXPECT_EQ(stepBox() != nullptr, !stepped) << "a refused step leaves the box open";
        // Closing a refused box must neither take the step nor charge for it.
        if (MFJHUPBox* left = stepBox()) {
            press(left, MFJHUPBox::kCloseTag);
            EXPECT_EQ(MFUtils::getHeroLv(1000), c.level);
            EXPECT_EQ(MFUtils::getZhuangshi(), c.diamonds);
        }
        // Empties the layer so that stepBox() cannot find this case's box in the next one.
        NBSeventhLayer::getInstance()->removeAllChildren();
    }
}

TEST_F(HeroSheet, ThePriceIconIsBaileyExactlyWhenTheBandIsNotPricedInDiamonds) {
    // From level 5 the target 6 is in the bailey band; from 40 the target 41 is in the diamond
    // band.
    for (const auto& [level, icon] : {std::pair{5, "main_beili"}, std::pair{40, "main_zhuangshi"}}) {
        MFUtils::setHeroLv(1000, level);
        MFJHUPBox* up = MFJHUPBox::create(1000, MFJHUPBox::kUpgrade);
        ASSERT_NE(up, nullptr);
        // Different icons may share one texture, so place and size are compared along with it.
        const engine::Sprite* want = MFUtils::create(icon, 2);
        bool found = false;
        for (engine::Sprite* s : all<engine::Sprite>(up))
            found |= s->getPosition() == engine::Vec2{383, 160} &&
                     s->getContentSize() == want->getContentSize() && s->getTexture() == want->getTexture();
        EXPECT_TRUE(found) << level;
    }
}

TEST_F(HeroSheetShortBands, AMissingBandOpensNoBoxAndChargesNothing) {
    // The step to 31 has no band in the short table. Both currencies are ample, so money is not
    // what stops it.
    MFUtils::setHeroLv(1000, 30);
    MFUtils::setZhuangshi(1000);
    MFUtils::setBeili(1000);
    MFHeroInfoBox* box = open();
    press(box, MFHeroInfoBox::kUpgradeTag);
    EXPECT_EQ(stepBox(), nullptr);
    EXPECT_EQ(MFUtils::getHeroLv(1000), 30);
    EXPECT_EQ(MFUtils::getZhuangshi(), 1000);
    EXPECT_EQ(MFUtils::getBeili(), 1000);
}

TEST_F(HeroSheet, AStepTakenElsewhereIsNotTakenTwice) {
    // One level below the cap of 60, with both boxes made before either step. The second confirm
    // must look at the hero again: going by what it saw when made, it would charge another 20
    // diamonds and leave 960.
    MFUtils::setHeroLv(1000, 59);
    MFUtils::setZhuangshi(1000);
    MFJHUPBox* first = MFJHUPBox::create(1000, MFJHUPBox::kUpgrade);
    MFJHUPBox* second = MFJHUPBox::create(1000, MFJHUPBox::kUpgrade);
    ASSERT_TRUE(first && second);
    NBSeventhLayer::getInstance()->addChild(first);
    NBSeventhLayer::getInstance()->addChild(second);
    step(60);
    first->btnTouch(button(first, MFJHUPBox::kConfirmTag));
    second->btnTouch(button(second, MFJHUPBox::kConfirmTag));
    EXPECT_EQ(MFUtils::getHeroLv(1000), 60) << "never beyond the cap";
    EXPECT_EQ(MFUtils::getZhuangshi(), 980);
}

TEST_F(HeroSheet, ChangeOpensTheChooserOnTheFightingHeroAndTheSheetGoes) {
    // A hero other than 1000, so a chooser that opened on the fallback hero would be noticed.
    MFUtils::setyongyouHero(1004);
    MFUtils::setFightHero(1004);
    MFHeroInfoBox* box = open();
    press(box, MFHeroInfoBox::kChangeTag);
    EXPECT_EQ(countIn<MFHeroInfoBox>(NBSixthLayer::getInstance()), 0);
    const std::vector<MFHeroChangeBox*> choosers = all<MFHeroChangeBox>(NBSeventhLayer::getInstance());
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(choosers[0]->getShownHero(), 1004);
}

TEST_F(HeroSheet, ASavedHeroWithoutARecordShowsHero1000) {
    MFUtils::setFightHero(1500);
    MFHeroInfoBox* box = open();
    EXPECT_EQ(box->getHeroId(), 1000);
    EXPECT_FALSE(texts(box->getTextContainer()).empty());
}

TEST_F(HeroSheet, EachStepIsCelebratedOnceAndTheCelebrationClearsItself) {
    MFUtils::setBeili(10000);
    MFHeroInfoBox* box = open();
    // The sheet has sprites of its own, so the celebration is measured against this count.
    const size_t quiet = all<engine::Sprite>(box).size();
    press(box, MFHeroInfoBox::kUpgradeTag);
    ASSERT_NE(stepBox(), nullptr);
    // Tapped without press(), whose 60 steps would let the celebration run on before it is
    // checked.
    tap(centre(button(stepBox(), MFJHUPBox::kConfirmTag)));
    EXPECT_EQ(audio->count("playEffect music/music_jinhua.mp3"), 1u);
    EXPECT_EQ(all<engine::Sprite>(box).size(), quiet + 2) << "a light and a caption";
    EXPECT_TRUE(endsWith(firstLine(box), "Lv:2/60")) << "the lines show the new level first";
    step(150);
    EXPECT_EQ(all<engine::Sprite>(box).size(), quiet);
}

TEST_F(HeroSheet, ObserversGoWithTheBox) {
    // The local name hides the fixture's centre() helper for the rest of this test.
    auto& centre = engine::NotificationCenter::instance();
    // Others may observe the same name, so the test compares with the count before the box opened.
    const size_t before = centre.observerCount("HERO_UP");
    open();
    EXPECT_EQ(centre.observerCount("HERO_UP"), before + 1);
    NBSixthLayer::getInstance()->removeAllChildren();
    step();
    EXPECT_EQ(centre.observerCount("HERO_UP"), before);
    // An observer left behind would now run for a box that is gone, so these posts have to pass
    // without effect.
    centre.post("HERO_UP");
    centre.post("GATE_DATA_CHANGE");
}

} // namespace
