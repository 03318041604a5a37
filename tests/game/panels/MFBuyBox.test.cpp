/*
 * Drives the store box in five kinds (items, bailey, power, awards, messages) and checks what a
 * press changes in the saved values, the rows, the toasts and the posted notifications. A test
 * first sets currencies or stars through MFUtils, then opens a box, fires a row's button by a tap
 * or by calling the handler, and reads the values back. The box leaves the granting of an award to
 * the reveal port, so the claim tests wire a port of their own into the session. The kill test
 * hands the buying to a child process and reads the store that the child left.
 */
#include "panels/MFBuyBox.h"

#include "PanelFixture.h"
#include "game/KillChild.h"

#include "app/GamePorts.h"
#include "game/PortsDouble.h"
#include "panels/MFDaojuDetailBox.h"
#include "screens/MainLayer.h"
#include "screens/MenuGoldLayer.h"
#include "screens/ScreenHooks.h"

#include "engine/services/NotificationCenter.h"

#include <chrono>
#include <functional>

namespace {

// Counts the posts of one notification while it lives.
class PostCounter {
  public:
    // The observer is keyed by `this` and writes through it, so a counter must stay where it was
    // built and must not be copied.
    explicit PostCounter(std::string name) : m_name(std::move(name)) {
        engine::NotificationCenter::instance().addObserver(this, m_name, [this] { ++count; });
    }
    // Without the removal, a later post would increment a count that is gone.
    ~PostCounter() { engine::NotificationCenter::instance().removeObserver(this, m_name); }
    int count = 0;

  private:
    std::string m_name;
};

class Shop : public PanelFixture {
  protected:
    // A press of a button with `tag` that no row holds.
    static engine::MenuItem* press(int tag) {
        // The loose button lets a test call a handler for something the box shows no row for, such
        // as a claimed award or item 6099. The handler then has to check for itself, because the
        // missing row cannot protect it.
        engine::MenuItem* item = engine::MenuItem::create();
        item->setTag(tag);
        return item;
    }
    // The game's toasts, and a reveal of the test's own: it claims and pays in one batch,
    // then shows a node, or reveals nothing at all.
    class RevealScreens final : public ScreenPortsDouble {
      public:
        // With `pays` false the port records the call and grants nothing, which stands for a
        // reveal that failed.
        RevealScreens(Shop& shop, bool pays) : m_shop(shop), m_pays(pays) {}
        engine::Node* rewardReveal(int type, int num, int awardId) override {
            m_shop.reveals.push_back({type, num, awardId});
            if (!m_pays) return nullptr;
            // The claim mark and the diamonds go into one transaction, so an award cannot be
            // marked without its pay, or paid and left claimable.
            const bool saved = engine::KeyValueStore::instance().transaction([&] {
                MFUtils::setLingqvById(awardId);
                if (type == 1) MFUtils::addZhuangshi(num);
            });
            // The node is handed out only after the save succeeded; a null tells the box that
            // nothing was granted.
            return saved ? engine::Node::create() : nullptr;
        }
        // Forwards to the fixture's ports, so toasts raised while this double is wired still reach
        // the place the tests read them from.
        void toast(std::string_view text, int kind) override { m_shop.ports.toast(text, kind); }

      private:
        Shop& m_shop;
        bool m_pays;
    };
    // Both doubles take *this while the fixture is still being built. They only keep the
    // reference, and `reveals`, declared further down, is first touched when a reveal runs.
    RevealScreens payingReveal{*this, true};
    RevealScreens emptyReveal{*this, false};
    // Only the screen side is replaced; the battle side stays with the fixture's ports.
    void installReveal(RevealScreens& screens) { GameSession::current().wire({ports, screens}); }
    // Hands out up to 3 stars a gate from gate 101 on. With 29 stars, nine gates get 3 and gate
    // 110 gets the last 2; with 30 all ten are full, and anything above 30 is dropped. Gates the
    // loop does not reach keep the stars they had.
    static void starsOnMissionOne(int stars) {
        for (int gate = 101; gate <= 110 && stars > 0; ++gate, stars -= 3)
            MFUtils::setGateStar(gate, std::min(stars, 3));
    }
    // Reads the award ids from the button tags. This relies on an award row holding one MFButton;
    // a second one would list its id twice.
    static std::vector<int> listedAwards(const MFBuyBox* box) {
        std::vector<int> ids;
        for (MFButton* b : all<MFButton>(box->getList()->getContainer()))
            ids.push_back(b->getTag());
        return ids;
    }
    struct Reveal {
        int type, num, awardId;
    };
    std::vector<Reveal> reveals;
};

// Items of the pack: 6002 costs 8 diamonds, 6000 costs 300 bailey.
TEST_F(Shop, AnItemIsSoldOnlyForEnoughOfItsCurrencyAndShowsItsNewCount) {
    // Each price is met exactly once and missed by one once: 8 diamonds buy item 6002 and 7 do
    // not, 300 bailey buy item 6000 and 299 do not. The refused rows hold plenty of the other
    // currency, so a sale charged to the wrong one would show. In the last row 1000 - 300 leaves
    // 700 bailey and the 5 diamonds stay.
    const struct {
        int item, diamonds, bailey;
        bool sold;
        int diamondsAfter, baileyAfter;
        const char* toastKey;
        int toastKind;
    } cases[] = {
        {6002, 8, 0, true, 0, 0, "f_buy_success", 1},      {6002, 7, 500, false, 7, 500, "f_no_zuanshi", 2},
        {6000, 0, 300, true, 0, 0, "f_buy_success", 1},    {6000, 100, 299, false, 100, 299, "f_no_beili", 1},
        {6000, 5, 1000, true, 5, 700, "f_buy_success", 1},
    };
    MFBuyBox* box = open(MFBuyBox::kItems);
    ASSERT_NE(box, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " with " << c.diamonds << "/" << c.bailey);
        // One box serves all the cases, so the count held, both currencies, the toasts and the
        // recorded sounds are set back before each sale.
        MFUtils::setDaojuNum(c.item, 2);
        MFUtils::setZhuangshi(c.diamonds);
        MFUtils::setBeili(c.bailey);
        NBSeventhLayer::getInstance()->removeAllChildrenWithCleanup(true);
        audio->calls.clear();
        // The counters start after the setup, so posts caused by the setters above are not counted
        // as part of the sale.
        PostCounter data("GATE_DATA_CHANGE"), items("DAOJU_NUM_CHANGE");
        MFButton* picture = rowButton(box, c.item, 72);
        ASSERT_NE(picture, nullptr);
        // Setting the count directly need not refresh the badge, so a refused sale is compared
        // with what the badge showed before and not with 2.
        const int badge = picture->getNum();
        ASSERT_NE(rowButton(box, c.item, 466), nullptr);

        box->buyThing(rowButton(box, c.item, 466));

        EXPECT_EQ(MFUtils::getDaojuNum(c.item), c.sold ? 3 : 2);
        EXPECT_EQ(MFUtils::getZhuangshi(), c.diamondsAfter);
        EXPECT_EQ(MFUtils::getBeili(), c.baileyAfter);
        EXPECT_EQ(picture->getNum(), c.sold ? 3 : badge) << "the badge shows the count held after a sale";
        EXPECT_EQ(data.count, c.sold ? 1 : 0);
        EXPECT_EQ(items.count, c.sold ? 1 : 0);
        EXPECT_EQ(effectCount("music/music_buy.mp3"), c.sold ? 1 : 0);
        ASSERT_EQ(toasts().size(), 1u);
        EXPECT_EQ(toasts()[0]->getKind(), c.toastKind);
        EXPECT_EQ(toastTexts(), std::vector<std::string>{MFUtils::getStringBykey(c.toastKey)});
    }
}

TEST_F(Shop, PacksAddTheirAmountForTheirDiamondPrice) {
    // Offer 7001: 5500 bailey for 50 diamonds; offer 7002: 12 power for 20 diamonds (pack 1 each).
    const struct {
        // Each pack is tried with its exact price and with one diamond less.
        int kind, diamonds;
        bool sold;
        int bailey, power;
    } cases[] = {
        {MFBuyBox::kBailey, 50, true, 5500, 0},
        {MFBuyBox::kBailey, 49, false, 0, 0},
        {MFBuyBox::kPower, 20, true, 0, 12},
        {MFBuyBox::kPower, 19, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " with " << c.diamonds);
        MFUtils::setZhuangshi(c.diamonds);
        // Bailey and power start at 0, so the expected values are the amounts of the pack alone.
        MFUtils::setBeili(0);
        MFUtils::setAixing(0);
        PostCounter data("GATE_DATA_CHANGE"), items("DAOJU_NUM_CHANGE");
        MFBuyBox* box = open(c.kind);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(rowCount(box), c.kind == MFBuyBox::kBailey ? 4u : 3u);
        // Packs are tagged from 0, so tag 1 is the second pack of the offer.
        box->buyThing(rowButton(box, 1, 466));
        EXPECT_EQ(MFUtils::getZhuangshi(), c.sold ? 0 : c.diamonds);
        EXPECT_EQ(MFUtils::getBeili(), c.bailey);
        EXPECT_EQ(MFUtils::getAixing(), c.power);
        EXPECT_EQ(data.count, c.sold ? 1 : 0);
        // Bailey and power are not items, so a sold pack must leave the item notification silent.
        EXPECT_EQ(items.count, 0);
        box->removeFromParentAndCleanup(true);
    }
}

TEST_F(Shop, PriceKindsOtherThanDiamondsAndBaileySellNothing) {
    // Item 6000 has a price kind that is neither diamonds (1) nor bailey (2), and item 6001 is
    // priced at -50 diamonds. Both still get a row, so the refusal has to come from the purchase
    // itself.
    usePack({{"daoju.txt", R"({"daojus": [
        {"ID": 6000, "name": "a", "enName": "a", "intro": "i", "enIntro": "i", "sellType": 3, "sellValue": 1, "imgName": "daoju_6000"},
        {"ID": 6001, "name": "b", "enName": "b", "intro": "i", "enIntro": "i", "sellType": 1, "sellValue": -50, "imgName": "daoju_6001"}]})"}});
    // All three values start above zero, so a charge or a payment in any of them would be seen.
    MFUtils::setZhuangshi(100);
    MFUtils::setBeili(100);
    MFUtils::setAixing(100);
    MFBuyBox* box = open(MFBuyBox::kItems);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(rowCount(box), 2u) << "one row per item the table has";
    box->buyThing(rowButton(box, 6000, 466));
    box->buyThing(rowButton(box, 6001, 466)); // a negative price would pay the buyer
    EXPECT_EQ(MFUtils::getDaojuNum(6000), 0);
    EXPECT_EQ(MFUtils::getDaojuNum(6001), 0);
    EXPECT_EQ(MFUtils::getZhuangshi(), 100);
    EXPECT_EQ(MFUtils::getBeili(), 100);
    EXPECT_EQ(MFUtils::getAixing(), 100);
    // These refusals are silent, unlike a sale refused for too little money, which shows a toast.
    EXPECT_TRUE(toasts().empty());
}

TEST_F(Shop, WithoutTheSellTableThePackStoresOpenEmptyAndSellNothing) {
    usePack({{"sell.txt", ""}});
    MFUtils::setZhuangshi(1000);
    // Power is not set by this test, so its starting value is remembered and compared at the end.
    const int power = MFUtils::getAixing();
    for (int kind : {MFBuyBox::kBailey, MFBuyBox::kPower}) {
        MFBuyBox* box = open(kind);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(rowCount(box), 0u);
        // With 1000 diamonds in hand, a lack of money cannot be what stops this sale.
        box->buyThing(press(0)); // pack 0 of the missing offer
        box->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(MFUtils::getZhuangshi(), 1000);
    EXPECT_EQ(MFUtils::getBeili(), 0);
    EXPECT_EQ(MFUtils::getAixing(), power);
}

TEST_F(Shop, APackOfNegativeGoodsOrPriceIsNotSold) {
    // Each pack has one negative side: -1000 bailey for 10 diamonds, 1000 bailey for -10 diamonds,
    // and -5 power for 10 diamonds. Selling any of them would move one of the values compared
    // below.
    usePack({{"sell.txt", R"({"sells": [
        {"ID": 7001, "num": [-1000, 1000], "sellType": 1, "sellValueNum": [10, -10]},
        {"ID": 7002, "num": [-5], "sellType": 1, "sellValueNum": [10]}]})"}});
    MFUtils::setZhuangshi(100);
    MFUtils::setBeili(100);
    const int power = MFUtils::getAixing();
    for (int kind : {MFBuyBox::kBailey, MFBuyBox::kPower}) {
        MFBuyBox* box = open(kind);
        ASSERT_NE(box, nullptr);
        // Presses as many packs as the box has rows, with loose buttons that carry the pack's
        // index as their tag.
        for (int pack = 0; pack < int(rowCount(box)); ++pack)
            box->buyThing(press(pack));
        box->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(MFUtils::getZhuangshi(), 100);
    EXPECT_EQ(MFUtils::getBeili(), 100);
    EXPECT_EQ(MFUtils::getAixing(), power);
    EXPECT_TRUE(toasts().empty());
}

// Buys bailey packs until killed; the parent checks that every saved state adds up.
void buyForever(MFBuyBox* box, const std::function<void()>& ready) {
    // No toast piles up in the child.
    BattlePortsDouble noBoxes;
    ScreenPortsDouble quiet;
    // The wiring changes in the child's memory only; the parent keeps its own ports.
    GameSession::current().wire({noBoxes, quiet});
    engine::MenuItem* pack = engine::MenuItem::create();
    pack->setTag(0); // 1000 bailey for 10 diamonds
    // Starting from 10,000,000 diamonds there are a million purchases to make, so the child still
    // has work when a kill comes early.
    while (MFUtils::getZhuangshi() >= 10) {
        box->buyThing(pack);
        // Signals only after a purchase has returned, so the first signal means that one sale is
        // complete.
        ready();
    }
}

TEST_F(Shop, APurchaseChargesAndGrantsTogetherEvenWhenKilledMidway) {
    // A multiple of 10, the price of the pack, so any remainder in the amount spent means a broken
    // charge. Spending it all would give 1,000,000,000 bailey, which still fits a 32-bit int.
    constexpr int kStart = 10 * 1'000'000;
    MFUtils::setZhuangshi(kStart);
    MFBuyBox* box = open(MFBuyBox::kBailey);
    ASSERT_NE(box, nullptr);
    for (int round = 0; round < 8; ++round) {
        engine::KeyValueStore::instance().close(); // the child opens the store on its own
        // The delay passed in grows by 2000 microseconds a round, from 0 to 14,000, to move the
        // kill to different points of the work.
        ASSERT_NO_FATAL_FAILURE(
            killChildMidway(std::chrono::microseconds(round * 2000),
                            [box](const std::function<void()>& ready) { buyForever(box, ready); }));

        engine::KeyValueStore::instance().close(); // the next start reads what the child left
        // The diamonds are not refilled between rounds, so `spent` covers all rounds so far, as
        // the bailey does. If 250 diamonds are gone, 25 packs were bought and 25,000 bailey must
        // be there; a charge without its grant leaves fewer, a grant without its charge more.
        const int spent = kStart - MFUtils::getZhuangshi();
        ASSERT_EQ(spent % 10, 0) << "round " << round;
        EXPECT_EQ(MFUtils::getBeili(), spent / 10 * 1000) << "round " << round;
    }
}

TEST_F(Shop, AwardsAreListedFromTheirStarsOnAndClaimedOnce) {
    installReveal(payingReveal);
    // One star short of the 30 that award 3 asks for.
    starsOnMissionOne(29);
    MFBuyBox* box = open(MFBuyBox::kAwards);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(listedAwards(box), (std::vector<int>{1, 2})) << "award 3 needs 30 stars";
    box->removeFromParentAndCleanup(true);

    starsOnMissionOne(30);
    box = open(MFBuyBox::kAwards);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(listedAwards(box), (std::vector<int>{1, 2, 3}));

    MFButton* claim = rowButton(box, 1, 466);
    ASSERT_NE(claim, nullptr);
    tap(centre(claim)); // the rebuild frees the firing button
    step(90);
    ASSERT_EQ(reveals.size(), 1u);
    EXPECT_EQ(reveals[0].type, 1);
    EXPECT_EQ(reveals[0].num, 20);
    EXPECT_EQ(reveals[0].awardId, 1);
    EXPECT_EQ(NBSeventhHalfLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_EQ(listedAwards(box), (std::vector<int>{2, 3}));
    // The reveal paid the 20 diamonds, so a box that paid as well would show 40 here.
    EXPECT_EQ(MFUtils::getZhuangshi(), 20);

    // The row for award 1 is gone, so only a check of the saved claim can stop this press before
    // it reaches the reveal.
    box->lingqv(press(1)); // a second press for the same award
    EXPECT_EQ(reveals.size(), 1u);
    EXPECT_EQ(MFUtils::getZhuangshi(), 20);
    box->lingqv(press(4)); // needs 45 stars
    EXPECT_EQ(reveals.size(), 1u);
}

TEST_F(Shop, AnEmptyAwardListSaysHowAwardsCome) {
    MFBuyBox* box = open(MFBuyBox::kAwards);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(listedAwards(box).empty());
    // Gathers every label in the list, so the comparison also proves that the hint stands there
    // alone.
    std::vector<std::string> texts;
    for (const MFLabelTTF* label : all<MFLabelTTF>(box->getList()))
        texts.push_back(label->getString());
    EXPECT_EQ(texts, std::vector<std::string>{"Win stars in the gates to claim rewards here."});
    box->removeFromParentAndCleanup(true);

    starsOnMissionOne(30);
    box = open(MFBuyBox::kAwards);
    for (const MFLabelTTF* label : all<MFLabelTTF>(box->getList()))
        EXPECT_NE(label->getString(), "Win stars in the gates to claim rewards here.");
}

TEST_F(Shop, AClaimThatRevealsNothingKeepsTheRows) {
    starsOnMissionOne(30);
    MFBuyBox* box = open(MFBuyBox::kAwards);
    ASSERT_NE(box, nullptr);
    // Wired after the box was opened, so the box has to ask the session for the port at the time
    // of the claim.
    installReveal(emptyReveal);
    box->lingqv(rowButton(box, 2, 466));
    // The port was asked once and gave null. Award 2 is therefore not marked as claimed, and its
    // row has to stay.
    EXPECT_EQ(reveals.size(), 1u);
    EXPECT_EQ(listedAwards(box), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(NBSeventhHalfLayer::getInstance()->getChildren().empty());
}

TEST_F(Shop, TheSystemMessageIsDeletedOnceAndForAll) {
    MFBuyBox* box = open(MFBuyBox::kMessages);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(rowCount(box), 1u);
    tap(centre(rowButton(box, MFBuyBox::kMessageId, 72))); // the envelope reads it
    EXPECT_EQ(toastTexts(),
              std::vector<std::string>{"Welcome aboard, captain! Win gates for stars, bailey and diamonds."});
    EXPECT_EQ(rowCount(box), 1u);
    // Despite its name the flag records the deletion: opening the envelope leaves it false and
    // keeps the row.
    EXPECT_FALSE(MFUtils::getMsgRead(MFBuyBox::kMessageId));
    tap({10, 10}); // the message goes with the next touch

    tap(centre(rowButton(box, MFBuyBox::kMessageId, 466)));
    EXPECT_TRUE(MFUtils::getMsgRead(MFBuyBox::kMessageId));
    EXPECT_EQ(rowCount(box), 0u);
    box->removeFromParentAndCleanup(true);

    // A new box builds its rows afresh, so the empty list shows that the deletion was saved and
    // not only taken off the screen.
    box = open(MFBuyBox::kMessages);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(rowCount(box), 0u);
}

TEST_F(Shop, EveryKindHasItsTitleAndRowsAndRebuildsInPlace) {
    // The 30 stars give the award kind its three rows; with none it would show the hint instead.
    starsOnMissionOne(30);
    const bool en = MFUtils::getLanType() == 3;
    const struct {
        int kind;
        const char *en, *zh;
        std::size_t rows;
    } kinds[] = {
        {MFBuyBox::kItems, "Store", "道具商店", 5},       {MFBuyBox::kBailey, "Bailey Store", "购买贝利", 4},
        {MFBuyBox::kPower, "Power Store", "购买体力", 3}, {MFBuyBox::kAwards, "Claim Rewards", "领取奖励", 3},
        {MFBuyBox::kMessages, "Message", "消息", 1},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind);
        MFBuyBox* box = open(k.kind);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getKind(), k.kind);
        const std::vector<std::string> shown = texts(box->getPanel());
        EXPECT_NE(std::find(shown.begin(), shown.end(), en ? k.en : k.zh), shown.end());
        EXPECT_EQ(rowCount(box), k.rows);
        // Two rebuilds with no step between them: rows left over from the first would raise the
        // count.
        box->addList();
        box->addList();
        step(90);
        EXPECT_EQ(rowCount(box), k.rows) << "a rebuild replaces the rows";
        box->removeFromParentAndCleanup(true);
    }
    // Numbers that are not one of the kinds give no box.
    EXPECT_EQ(MFBuyBox::create(1), nullptr);
    EXPECT_EQ(MFBuyBox::create(7), nullptr);
}

TEST_F(Shop, TheBoxSwallowsTouchesAndItsCloseButtonResumesTheBattle) {
    // The same tap is made with the box open and after it closed. The second count shows that the
    // listener does work, so the 0 before it was the box holding the touch back.
    int below = 0;
    listen(-400, below);
    MFBuyBox* box = open(MFBuyBox::kItems);
    ASSERT_NE(box, nullptr);
    tap({20, 20});
    EXPECT_EQ(below, 0);

    PostCounter resumed("GAME_CONTINUE");
    engine::Node* close = nullptr;
    // Row buttons carry ids as tags and could match the close tag, so only a button placed
    // directly on the panel is taken.
    for (MFButton* b : all<MFButton>(box->getPanel()))
        if (b->getTag() == MFBuyBox::kCloseTag && b->getParent() == box->getPanel()) close = b;
    ASSERT_NE(close, nullptr);
    tap(centre(close));
    step(2);
    EXPECT_EQ(resumed.count, 1);
    EXPECT_TRUE(NBSixthLayer::getInstance()->getChildren().empty());
    tap({20, 20});
    EXPECT_EQ(below, 1);
}

TEST_F(Shop, AnItemPictureOpensItsCardAndAnUnknownItemNone) {
    MFBuyBox* box = open(MFBuyBox::kItems);
    ASSERT_NE(box, nullptr);
    box->thingIntro(rowButton(box, 6001, 72));
    ASSERT_EQ(NBSeventhHalfLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<MFDaojuDetailBox*>(NBSeventhHalfLayer::getInstance()->getChildren()[0]), nullptr);
    NBSeventhHalfLayer::getInstance()->removeAllChildrenWithCleanup(true);

    // Item 6099 is not in the table, so it opens no card, and buying it leaves its count at 0.
    box->thingIntro(press(6099));
    EXPECT_TRUE(NBSeventhHalfLayer::getInstance()->getChildren().empty());
    box->buyThing(press(6099));
    EXPECT_EQ(MFUtils::getDaojuNum(6099), 0);
}

TEST_F(Shop, TopBarButtonsOpenTheirStores) {
    MenuGoldLayer* bar = MenuGoldLayer::create(7, 9, 6);
    ASSERT_NE(bar, nullptr);
    NBFourthLayer::getInstance()->addChild(bar);
    const struct {
        int tag, kind;
    } buttons[] = {{MenuGoldLayer::kStore, MFBuyBox::kItems},
                   {MenuGoldLayer::kMessages, MFBuyBox::kMessages},
                   {MenuGoldLayer::kPowerPlus, MFBuyBox::kPower},
                   {MenuGoldLayer::kBaileyPlus, MFBuyBox::kBailey}};
    for (const auto& b : buttons) {
        bar->begin(press(b.tag));
        ASSERT_EQ(NBSixthLayer::getInstance()->getChildrenCount(), 1u) << "tag " << b.tag;
        auto* box = dynamic_cast<MFBuyBox*>(NBSixthLayer::getInstance()->getChildren()[0]);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getKind(), b.kind);
        // The layer is emptied so that the next child count, and child 0, belong to the next
        // button's box.
        NBSixthLayer::getInstance()->removeAllChildrenWithCleanup(true);
        step(); // one opening a frame
    }
}

TEST_F(Shop, LaunchGivesTheMapsStarButtonTheAwardListAndClaimsTheReveal) {
    // No reveal double is installed in this test, so `ports` answers with the fixture's own shop
    // and reveal.
    engine::Node* made = ports.shop(ShopKind::Awards);
    auto* box = dynamic_cast<MFBuyBox*>(made);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getKind(), MFBuyBox::kAwards);
    // A reward the reveal cannot grant gives no box, so the claim leaves the rows alone.
    EXPECT_EQ(ports.rewardReveal(999999, 1, 1), nullptr);
}

} // namespace
