/*
 * Exercises the recruit panel: its rows hire listed heroes at a price from the hero table, and its
 * lottery takes 100 diamonds for a prize drawn by weight. The free tests feed the weight choice
 * directly; the fixture tests set balance and ownership through MFUtils, open the panel and fire
 * its handlers. Results are read back from the store, the rows, the reveal boxes and the toasts. A
 * test's own tables go in before the panel opens.
 */
#include "panels/MFZhaomuBox.h"

#include "PanelFixture.h"

#include "data/MFChoujianConf.h"
#include "data/MFHeroConfList.h"
#include "panels/MFgetBox.h"
#include "shell/XYListView.h"

#include "engine/base/Random.h"
#include "engine/scene/LabelTTF.h"
#include "engine/services/KeyValueStore.h"

#include <algorithm>
#include <climits>

namespace {

// A prize table of the hero pool `heroes` and the item pool `items` (code, count, weight).
struct Prize {
    int pool, code, count, weight;
};
// Ids run upwards from 8001 so that the entries stay distinct, and an empty list still gives valid
// JSON with an empty array.
std::string prizes(const std::vector<Prize>& list) {
    std::string json = R"({"choujian": [)";
    int id = 8001;
    for (const Prize& p : list) {
        if (id > 8001) json += ",";
        json += "{\"choujian_ID\": " + std::to_string(id++) + ", \"award_type\": " + std::to_string(p.pool) +
                ", \"award_confId\": " + std::to_string(p.code) +
                ", \"award_num\": " + std::to_string(p.count) +
                ", \"quanzhong\": " + std::to_string(p.weight) + "}";
    }
    return json + "]}";
}

class Recruit : public PanelFixture {
  protected:
    MFZhaomuBox* open() {
        MFZhaomuBox* box = MFZhaomuBox::create(1);
        EXPECT_NE(box, nullptr);
        if (box) NBSixthLayer::getInstance()->addChild(box);
        step(60); // past the entrance
        return box;
    }
    // A row's button carries its hero's code as tag, so tags below 1000 belong to other buttons
    // and are skipped. The result keeps the order in which the list is walked.
    static std::vector<int> rowHeroes(const MFZhaomuBox* box) {
        std::vector<int> heroes;
        for (MFButton* b : all<MFButton>(box->getList()))
            if (b->getTag() >= 1000) heroes.push_back(b->getTag());
        return heroes;
    }
    static int price(int hero) { return MFHeroConfList::getInstance()->getHeroConfByID(hero)->m_zhaomuValue; }
    // A reveal may sit in either of two layers, so both are counted; reveals that were not closed
    // stay in the number.
    int reveals() const {
        return countIn<MFgetBox>(NBSeventhLayer::getInstance()) +
               countIn<MFgetBox>(NBSeventhHalfLayer::getInstance());
    }
    void draw(MFZhaomuBox* box) {
        box->suijizhaomu(nullptr);
        step();
    }
};

struct DrawCase {
    std::vector<int> weights;
    long r;
    int chosen; // index, -1 for none
};

TEST(WeightedDraw, PicksThePrizeWhoseRunningRangeHoldsTheDraw) {
    // The draw is taken modulo the sum of the positive weights. For 1, 1, 2 the sum is 4 and the
    // ranges are 0, 1 and 2 to 3: a draw of 4 wraps to index 0, while 2147483647 leaves 3 and
    // picks index 2. Weights of zero or less get no range, so 3, -7, 1 also sums to 4 and a draw
    // of 3 reaches index 2.
    const DrawCase cases[] = {
        {{1, 1, 2}, 0, 0}, {{1, 1, 2}, 1, 1}, {{1, 1, 2}, 2, 2},
        {{1, 1, 2}, 3, 2}, {{1, 1, 2}, 4, 0}, {{1, 1, 2}, 2147483647, 2},
        {{0, 5}, 0, 1},    {{-7, 3}, 2, 1},   {{3, -7, 1}, 3, 2},
        {{0, 0}, 9, -1},   {{-1}, 0, -1},     {{}, 5, -1},
    };
    for (const DrawCase& c : cases) {
        std::vector<engine::RefPtr<MFChoujianConf>> owned;
        std::vector<const MFChoujianConf*> pool;
        for (int w : c.weights) {
            owned.emplace_back(new MFChoujianConf());
            // The RefPtr holds a reference of its own, so the one from new is given back; pool
            // keeps bare pointers that are valid only as long as owned lives.
            owned.back()->release();
            owned.back()->m_quanzhong = w;
            pool.push_back(owned.back().get());
        }
        const MFChoujianConf* got = MFZhaomuBox::chooseByWeight(pool, c.r);
        const MFChoujianConf* want = c.chosen < 0 ? nullptr : pool[c.chosen];
        EXPECT_EQ(got, want) << "draw " << c.r << " over " << c.weights.size() << " weights";
    }
}

// The weights sum to 10, so 20000 draws should land near 2000, 6000, 0 and 12000. The tolerance is
// 300 draws, over four standard deviations even for the widest share, and the fixed seed repeats
// the same sequence in each run.
TEST(WeightedDraw, SeededDrawsFollowTheWeights) {
    std::vector<engine::RefPtr<MFChoujianConf>> owned;
    std::vector<const MFChoujianConf*> pool;
    for (int w : {1, 3, 0, 6}) {
        owned.emplace_back(new MFChoujianConf());
        owned.back()->release();
        owned.back()->m_quanzhong = w;
        pool.push_back(owned.back().get());
    }
    engine::Random::instance().fixSeed(77);
    int hits[4] = {};
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
        ++hits[std::find(pool.begin(), pool.end(),
                         MFZhaomuBox::chooseByWeight(pool, engine::Random::instance().lrand48())) -
               pool.begin()];
    // The generator is shared, so the seed is lifted before other tests draw from it.
    engine::Random::instance().unfixSeed();
    EXPECT_NEAR(hits[0], draws * 0.1, draws * 0.015);
    EXPECT_NEAR(hits[1], draws * 0.3, draws * 0.015);
    EXPECT_EQ(hits[2], 0);
    EXPECT_NEAR(hits[3], draws * 0.6, draws * 0.015);
}

TEST_F(Recruit, RowsListTheCandidatesNotOwnedInOrder) {
    MFUtils::setyongyouHero(1001);
    MFUtils::setyongyouHero(1016);
    MFZhaomuBox* box = open();
    std::vector<int> want;
    for (int h : MFZhaomuBox::kCandidates)
        if (h != 1001 && h != 1016) want.push_back(h);
    EXPECT_EQ(rowHeroes(box), want);
}

// White fades on the cream plates: every text there is in dark ink (luma well under half).
TEST_F(Recruit, TheRowsTextsAreDarkOnTheirCreamPlates) {
    MFZhaomuBox* box = open();
    int texts = 0;
    for (const MFLabelTTF* label : all<MFLabelTTF>(box->getList())) {
        // A button's caption lies on the button and not on the cream plate, so this rule does not
        // bind its colour.
        if (dynamic_cast<const MFButton*>(label->getParent())) continue;
        const engine::Color3B ink = label->getInk();
        EXPECT_LT(0.3 * ink.r + 0.59 * ink.g + 0.11 * ink.b, 100) << label->getString();
        ++texts;
    }
    // Without a minimum the test would pass on an empty list.
    EXPECT_GT(texts, 5);
}

TEST_F(Recruit, HiringChargesAndGrantsOnceAndTheRowGoes) {
    const int hero = 1018;
    // The 7 left over shows that exactly the price was taken, not that the balance was emptied.
    MFUtils::setZhuangshi(price(hero) + 7);
    MFZhaomuBox* box = open();
    int& changes = count("GATE_DATA_CHANGE");
    MFButton* hire = button(box->getList(), hero);
    ASSERT_NE(hire, nullptr);
    const engine::RefPtr<MFButton> kept(hire); // outlives the rebuild of the rows
    tap(centre(hire));
    EXPECT_EQ(MFUtils::getZhuangshi(), 7);
    EXPECT_TRUE(MFUtils::getYongyouHero(hero));
    EXPECT_EQ(reveals(), 1);
    EXPECT_GE(changes, 1);
    const std::vector<int> rows = rowHeroes(box);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), hero), 0);

    box->zhaomu(hire); // the same button fired again: the hero is owned, nothing more is charged
    EXPECT_EQ(MFUtils::getZhuangshi(), 7);
    EXPECT_EQ(reveals(), 1);
}

TEST_F(Recruit, TooFewDiamondsChangeNothing) {
    const int hero = 1001;
    MFUtils::setZhuangshi(price(hero) - 1);
    MFZhaomuBox* box = open();
    box->zhaomu(button(box->getList(), hero));
    step();
    EXPECT_EQ(MFUtils::getZhuangshi(), price(hero) - 1);
    EXPECT_FALSE(MFUtils::getYongyouHero(hero));
    EXPECT_EQ(reveals(), 0);
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0]->getKind(), 2);
}

TEST_F(Recruit, AHeroThatCannotBeShownIsNeitherChargedNorGranted) {
    usePack({}, /*heroPictures=*/false);
    MFUtils::setZhuangshi(5000);
    MFZhaomuBox* box = open();
    // Without its picture the hero's reveal box cannot be created, and the hire must stop there
    // with the balance untouched.
    box->zhaomu(button(box->getList(), 1002));
    EXPECT_EQ(MFUtils::getZhuangshi(), 5000);
    EXPECT_FALSE(MFUtils::getYongyouHero(1002));
    EXPECT_EQ(reveals(), 0);
}

// The order shows at the top of the range: a balance near the largest int is capped by the
// 40-diamond prize first, and only then loses the 100 of the price.
TEST_F(Recruit, ADrawNeedsAHundredDiamondsAndChargesAfterThePrize) {
    usePack({{"choujian.txt", prizes({{2, 1, 40, 1}})}}); // only 40 diamonds in the item pool
    MFUtils::setZhuangshi(99);
    MFZhaomuBox* box = open();
    draw(box);
    EXPECT_EQ(MFUtils::getZhuangshi(), 99);
    EXPECT_EQ(reveals(), 0);
    EXPECT_EQ(toasts().size(), 1u);

    // The exact price is enough: 100 + 40 - 100 leaves 40.
    MFUtils::setZhuangshi(100);
    draw(box);
    EXPECT_EQ(MFUtils::getZhuangshi(), 40);
    EXPECT_EQ(reveals(), 1);

    MFUtils::setZhuangshi(INT_MAX - 10);
    draw(box);
    EXPECT_EQ(MFUtils::getZhuangshi(), INT_MAX - 100) << "charged before the prize would leave INT_MAX - 70";
    EXPECT_EQ(reveals(), 2);
}

// A hero without a record, item weights of 0 and below, a code that names no reward and an
// item without a record: 20 draws change nothing.
TEST_F(Recruit, PoolsThatCannotPayChargeNothing) {
    usePack({{"choujian.txt", prizes({{1, 1500, 1, 5}, {2, 6000, 1, 0}, {2, 4, 3, 0}, {2, 6099, 2, -1}})}});
    MFUtils::setZhuangshi(500);
    MFZhaomuBox* box = open();
    // A hero comes up with a chance of 35 %, so twenty draws leave less than 1 in 5000 that the
    // hero pool is never tried.
    for (int i = 0; i < 20; ++i)
        draw(box);
    EXPECT_EQ(MFUtils::getZhuangshi(), 500);
    EXPECT_EQ(MFUtils::getDaojuNum(6000), 0);
    EXPECT_FALSE(MFUtils::getYongyouHero(1500));
    EXPECT_EQ(reveals(), 0);
}

TEST_F(Recruit, AnEmptyPrizeTableDrawsNothing) {
    usePack({{"choujian.txt", prizes({})}});
    MFUtils::setZhuangshi(500);
    MFZhaomuBox* box = open();
    for (int i = 0; i < 20; ++i)
        draw(box);
    EXPECT_EQ(MFUtils::getZhuangshi(), 500);
    EXPECT_EQ(reveals(), 0);
}

TEST_F(Recruit, ADrawnHeroLeavesTheRowsAndThenOnlyItemsCome) {
    usePack({{"choujian.txt", prizes({{1, 1001, 1, 1}, {2, 6002, 2, 1}})}});
    MFUtils::setZhuangshi(100000);
    MFZhaomuBox* box = open();
    engine::Random::instance().fixSeed(5);
    int draws = 0;
    while (!MFUtils::getYongyouHero(1001) && draws < 200) {
        draw(box);
        ++draws;
    }
    ASSERT_TRUE(MFUtils::getYongyouHero(1001)) << "a 35 % chance never came in 200 draws";
    const std::vector<int> rows = rowHeroes(box);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 1001), 0);
    // Every draw cost 100 and each one before the last gave two items: three draws would leave
    // 99700 diamonds and 4 items.
    EXPECT_EQ(MFUtils::getZhuangshi(), 100000 - 100 * draws);
    EXPECT_EQ(MFUtils::getDaojuNum(6002), 2 * (draws - 1));

    const int items = MFUtils::getDaojuNum(6002);
    // The only hero in the table is owned now, so ten draws must give ten item prizes of two
    // pieces each.
    for (int i = 0; i < 10; ++i)
        draw(box);
    engine::Random::instance().unfixSeed();
    EXPECT_EQ(MFUtils::getDaojuNum(6002), items + 20);
    EXPECT_EQ(MFUtils::getZhuangshi(), 100000 - 100 * (draws + 10));
}

TEST_F(Recruit, AllCandidatesOwnedLeaveNoRowsButTheLotteryWorks) {
    for (int h : MFZhaomuBox::kCandidates)
        MFUtils::setyongyouHero(h);
    // Code 2 in the item pool pays into getBeili, so the whole balance of 100 turns into 30 there.
    usePack({{"choujian.txt", prizes({{2, 2, 30, 1}})}});
    MFUtils::setZhuangshi(100);
    MFZhaomuBox* box = open();
    EXPECT_TRUE(rowHeroes(box).empty());
    draw(box);
    EXPECT_EQ(MFUtils::getZhuangshi(), 0);
    EXPECT_EQ(MFUtils::getBeili(), 30);
}

TEST_F(Recruit, TheCloseButtonRemovesThePanel) {
    MFZhaomuBox* box = open();
    tap(centre(button(box, MFZhaomuBox::kCloseTag)));
    step();
    EXPECT_EQ(countIn<MFZhaomuBox>(NBSixthLayer::getInstance()), 0);
}

} // namespace
