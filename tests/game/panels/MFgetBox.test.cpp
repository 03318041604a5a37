/*
 * Checks that creating a reveal box is what pays its reward: create() writes the entry for the
 * code, and the claim of a star award if one is given, and returns null with nothing written when
 * it cannot grant. Closing the box only takes it off the layer. The tests compare the store before
 * and after, with open() adding the box to its layer and letting a frame pass.
 */
#include "panels/MFgetBox.h"

#include "PanelFixture.h"

#include "engine/services/KeyValueStore.h"

namespace {

class Reveal : public PanelFixture {
  protected:
    MFgetBox* open(int code, int count, int award = 0) {
        MFgetBox* box = MFgetBox::create(code, count, award);
        if (box) NBSeventhLayer::getInstance()->addChild(box);
        step();
        return box;
    }
};

struct Grant {
    int code, count;
    int (*read)();
};

// getDaojuNum takes an item code, so it needs this wrapper to fit Grant's argument-free pointer.
int item6001() {
    return MFUtils::getDaojuNum(6001);
}

TEST_F(Reveal, EachRewardCodeLandsInItsOwnEntry) {
    const Grant grants[] = {
        {MFgetBox::kDiamonds, 50, &MFUtils::getZhuangshi},
        {MFgetBox::kBailey, 300, &MFUtils::getBeili},
        {MFgetBox::kPower, 4, &MFUtils::getAixing},
        {6001, 2, &item6001},
    };
    for (const Grant& g : grants) {
        const int before = g.read();
        ASSERT_NE(open(g.code, g.count), nullptr) << g.code;
        EXPECT_EQ(g.read(), before + g.count) << g.code;
    }
    EXPECT_NE(open(1005, 9), nullptr);
    EXPECT_TRUE(MFUtils::getYongyouHero(1005));
}

TEST_F(Reveal, AStarAwardIsClaimedAndPaidTogetherEvenIfClosedAtOnce) {
    int& changes = count("GATE_DATA_CHANGE");
    MFgetBox* box = open(MFgetBox::kDiamonds, 50, 3);
    ASSERT_NE(box, nullptr);
    // Both posts are in before any touch, so nothing is left to be paid on closing.
    EXPECT_EQ(changes, 2);
    tap({10, 10}); // the first touch anywhere closes it
    step();
    EXPECT_EQ(countIn<MFgetBox>(NBSeventhLayer::getInstance()), 0);
    EXPECT_TRUE(MFUtils::getLingqvById(3));
    EXPECT_EQ(MFUtils::getZhuangshi(), 50);
}

TEST_F(Reveal, RewardsItCannotGrantWriteNothing) {
    const Grant refused[] = {{0, 5, nullptr},
                             {4, 5, nullptr},
                             {999, 1, nullptr},
                             {6099, 1, nullptr},
                             {1500, 1, nullptr},
                             {2001, 1, nullptr},
                             {MFgetBox::kDiamonds, -50, nullptr}};
    // With a balance above zero the -50 would show as a loss, even if the result were clamped at
    // 0.
    MFUtils::setZhuangshi(10);
    for (const Grant& g : refused) {
        EXPECT_EQ(MFgetBox::create(g.code, g.count, 7), nullptr) << g.code;
        EXPECT_FALSE(MFUtils::getLingqvById(7)) << g.code;
    }
    EXPECT_EQ(MFUtils::getZhuangshi(), 10);
    EXPECT_FALSE(MFUtils::getYongyouHero(1500));
}

TEST_F(Reveal, AHeroWithoutItsPictureIsNotGranted) {
    usePack({}, /*heroPictures=*/false);
    EXPECT_EQ(MFgetBox::create(1003, 1, 2), nullptr);
    EXPECT_FALSE(MFUtils::getYongyouHero(1003));
    EXPECT_FALSE(MFUtils::getLingqvById(2));
}

} // namespace
