/*
 * Checks the hero chooser: which owned heroes get an icon, that one icon is selected at a time,
 * and that only the confirm button writes the choice. A test sets up the saved heroes, opens the
 * box, then compares its icons and shown hero with the save.
 */
#include "panels/MFHeroChangeBox.h"

#include "PanelFixture.h"

#include "shell/MFSelectButton.h"

namespace {

class HeroChange : public PanelFixture {
  protected:
    MFHeroChangeBox* open(int hero) {
        MFHeroChangeBox* box = MFHeroChangeBox::create(hero);
        EXPECT_NE(box, nullptr);
        if (box) NBSeventhLayer::getInstance()->addChild(box);
        step(60);
        return box;
    }
    static std::vector<int> selected(const MFHeroChangeBox* box) {
        std::vector<int> heroes;
        for (const auto& icon : box->getIcons())
            if (icon->getBtnSelect()) heroes.push_back(icon->getTag());
        return heroes;
    }
    void press(engine::Node* box, int tag) {
        tap(centre(button(box, tag)));
        step();
    }
};

TEST_F(HeroChange, OnlyTheFirstHeroGivesOneSelectedIcon) {
    MFHeroChangeBox* box = open(MFUtils::getFightHero());
    ASSERT_EQ(box->getIcons().size(), 1u);
    EXPECT_EQ(selected(box), std::vector<int>{1000});
    press(box, MFHeroChangeBox::kConfirmTag);
    EXPECT_EQ(MFUtils::getFightHero(), 1000);
    EXPECT_EQ(countIn<MFHeroChangeBox>(NBSeventhLayer::getInstance()), 0);
}

TEST_F(HeroChange, OnlyConfirmSavesTheChoice) {
    MFUtils::setyongyouHero(1003);
    MFUtils::setyongyouHero(1012);
    // Close comes first: it must leave hero 1000 saved for the second pass. In the other order
    // 1012 would already be saved and the close check would fail.
    for (const int closeWith : {MFHeroChangeBox::kCloseTag, MFHeroChangeBox::kConfirmTag}) {
        MFHeroChangeBox* box = open(MFUtils::getFightHero());
        // Hero 1000 is owned from the start, so the two added above make three.
        EXPECT_EQ(box->getIcons().size(), 3u);
        box->selectHero(button<MFSelectButton>(box, 1012));
        EXPECT_EQ(selected(box), std::vector<int>{1012});
        EXPECT_EQ(box->getShownHero(), 1012);
        press(box, closeWith);
        EXPECT_EQ(MFUtils::getFightHero(), closeWith == MFHeroChangeBox::kConfirmTag ? 1012 : 1000);
    }
}

TEST_F(HeroChange, TheSheetShowsLevelAndCapOfTheCurrentQuality) {
    MFUtils::setyongyouHero(1002);
    // Level 90 is the cap at quality 2, so a cap taken from another quality would change the
    // second number.
    MFUtils::setHeroLv(1002, 90);
    MFUtils::setHeroPinzhi(1002, 2);
    MFHeroChangeBox* box = open(1002);
    const std::vector<std::string> lines = texts(box->getSheet());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("Lv:90/90"), std::string::npos) << lines.front();
}

TEST_F(HeroChange, ASavedHeroWithoutARecordSelectsHero1000) {
    // No hero 1500 exists, so the box has to fall back on 1000.
    MFUtils::setFightHero(1500);
    MFHeroChangeBox* box = open(MFUtils::getFightHero());
    EXPECT_EQ(box->getShownHero(), 1000);
    EXPECT_EQ(selected(box), std::vector<int>{1000});
}

} // namespace
