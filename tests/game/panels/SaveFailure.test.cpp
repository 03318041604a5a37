// A saved batch the store rolls back (another connection holds the write lock) is told to the
// player and shows nothing as gained: no purchase toast, no reveal, no rows gone.
#include "PanelFixture.h"

#include "panels/MFJHUPBox.h"
#include "panels/MFZhaomuBox.h"
#include "panels/MFgetBox.h"

#include "engine/services/KeyValueStore.h"

#include <functional>

namespace {

// The tests open a panel normally, fire its handlers inside whileLocked and then check that store
// and screen are as before, apart from the toast.
class SaveFailure : public PanelFixture {
  protected:
    // Runs `action` while another connection holds the write lock, so every batch of ours fails.
    void whileLocked(const std::function<void()>& action) {
        engine::KeyValueStore::instance().getInt("user_zhuanshi"); // our store is open first
        // Toasts from before the action would spoil the exact comparison of toast texts.
        for (MFToastBox* older : toasts())
            older->removeFromParentAndCleanup(true);
        engine::KeyValueStore other;
        ASSERT_TRUE(other.open(store.file()));
        // The action runs inside the other connection's transaction, after its write, so the lock
        // is held until the action returns.
        ASSERT_TRUE(other.transaction([&] {
            other.setInt("held_by_another", 1);
            action();
        }));
    }
    // Compares the whole list, so a purchase toast beside it or a second failure toast also fails
    // the test.
    void expectOnlyTheSaveToast() {
        EXPECT_EQ(toastTexts(), std::vector<std::string>{MFUtils::getStringBykey("f_save_failed")});
    }
    int reveals() const {
        return countIn<MFgetBox>(NBSeventhLayer::getInstance()) +
               countIn<MFgetBox>(NBSeventhHalfLayer::getInstance());
    }
};

TEST_F(SaveFailure, AnItemPurchaseIsNeitherChargedNorAnnounced) {
    MFUtils::setZhuangshi(8);
    MFBuyBox* box = open(MFBuyBox::kItems);
    ASSERT_NE(box, nullptr);
    MFButton* buy = rowButton(box, 6002, 466);
    ASSERT_NE(buy, nullptr);
    // Counting starts before the action, so a post made during the failed purchase would be seen.
    int& items = count("DAOJU_NUM_CHANGE");
    whileLocked([&] { box->buyThing(buy); });
    step();
    EXPECT_EQ(MFUtils::getZhuangshi(), 8);
    EXPECT_EQ(MFUtils::getDaojuNum(6002), 0);
    EXPECT_EQ(items, 0);
    EXPECT_EQ(effectCount("music/music_buy.mp3"), 0);
    expectOnlyTheSaveToast();
}

TEST_F(SaveFailure, AStarAwardShowsNoRevealAndStaysClaimable) {
    // Ten gates at 3 stars each give 30 stars, with which the row of award 1 offers its claim
    // button.
    for (int gate = 101; gate <= 110; ++gate)
        MFUtils::setGateStar(gate, 3);
    MFBuyBox* box = open(MFBuyBox::kAwards);
    ASSERT_NE(box, nullptr);
    MFButton* claim = rowButton(box, 1, 466);
    ASSERT_NE(claim, nullptr);
    whileLocked([&] { box->lingqv(claim); });
    step();
    EXPECT_EQ(reveals(), 0);
    EXPECT_FALSE(MFUtils::getLingqvById(1));
    EXPECT_EQ(MFUtils::getZhuangshi(), 0);
    expectOnlyTheSaveToast();
}

TEST_F(SaveFailure, AHireAndADrawShowNoRevealAndChargeNothing) {
    const int hero = 1018;
    MFUtils::setZhuangshi(5000);
    // The fixture's open() builds shop boxes, so the recruit panel is created and settled by hand.
    MFZhaomuBox* box = MFZhaomuBox::create(1);
    ASSERT_NE(box, nullptr);
    NBSixthLayer::getInstance()->addChild(box);
    step(60);
    MFButton* hire = button(box->getList(), hero);
    ASSERT_NE(hire, nullptr);
    // Both handlers run under one lock; the failed hire must not keep the draw from trying, so two
    // failure toasts are expected.
    whileLocked([&] {
        box->zhaomu(hire);
        box->suijizhaomu(nullptr);
    });
    step();
    EXPECT_EQ(reveals(), 0);
    EXPECT_FALSE(MFUtils::getYongyouHero(hero));
    EXPECT_EQ(MFUtils::getZhuangshi(), 5000);
    EXPECT_EQ(toastTexts(), std::vector<std::string>(2, MFUtils::getStringBykey("f_save_failed")));
}

TEST_F(SaveFailure, AnUpgradeKeepsItsBoxAndTheLevel) {
    MFUtils::setHeroLv(1000, 5);
    MFUtils::setBeili(100000);
    MFJHUPBox* up = MFJHUPBox::create(1000, MFJHUPBox::kUpgrade);
    ASSERT_NE(up, nullptr);
    NBSeventhLayer::getInstance()->addChild(up);
    step(60);
    MFButton* confirm = button(up, MFJHUPBox::kConfirmTag);
    ASSERT_NE(confirm, nullptr);
    int& ups = count("HERO_UP");
    whileLocked([&] { up->btnTouch(confirm); });
    step();
    EXPECT_EQ(MFUtils::getHeroLv(1000), 5);
    EXPECT_EQ(MFUtils::getBeili(), 100000);
    EXPECT_EQ(ups, 0);
    // The box stays open, so the player can confirm again later; HERO_UP is not posted because no
    // level was gained.
    EXPECT_EQ(countIn<MFJHUPBox>(NBSeventhLayer::getInstance()), 1);
    expectOnlyTheSaveToast();
}

} // namespace
