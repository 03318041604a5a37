#include "PanelFixture.h"
#include "game/KillChild.h"

#include "panels/MFJHUPBox.h"
#include "panels/MFgetBox.h"

#include "engine/services/KeyValueStore.h"

#include <chrono>
#include <functional>

namespace {

constexpr int kBailey = 1'000'000;
constexpr int kStepPrice = 10;

class PanelKill : public PanelFixture {
  protected:
    // Claims star award after star award (50 diamonds each) and buys level after level until
    // killed.
    [[noreturn]] static void payForever(const std::function<void()>& ready) {
        for (int award = 1;; ++award) {
            if (!MFUtils::getLingqvById(award)) MFgetBox::create(MFgetBox::kDiamonds, 50, award);
            if (MFJHUPBox* up = MFJHUPBox::create(1000, MFJHUPBox::kUpgrade))
                up->btnTouch(button(up, MFJHUPBox::kConfirmTag));
            ready();
        }
    }
};

// A kill at any moment of a claim or a level step leaves payment and claim, price and level,
// matching after the restart.
TEST_F(PanelKill, ClaimsAndStepsArePaidExactlyWithWhatTheyGive) {
    usePack({{"upcoast.txt",
              R"({"upCoasts": [{"up_lvMin": 2, "up_lvMax": 200, "coast_type": 2, "coast_num": 10}]})"}});
    MFUtils::setHeroPinzhi(1000, 5);
    MFUtils::setBeili(kBailey);
    engine::KeyValueStore::instance().close(); // the child opens the store of its own
    int killedMidway = 0;
    for (int round = 0; round < 8; ++round) {
        ASSERT_NO_FATAL_FAILURE(killChildMidway(std::chrono::microseconds(round * 2000), payForever));

        int claimed = 0;
        for (int award = 1; award <= 100000 && MFUtils::getLingqvById(award); ++award)
            ++claimed;
        EXPECT_EQ(MFUtils::getZhuangshi(), 50 * claimed) << "round " << round;
        const int level = MFUtils::getHeroLv(1000);
        EXPECT_EQ(MFUtils::getBeili(), kBailey - kStepPrice * (level - 1)) << "round " << round;
        killedMidway += level < 200;
        engine::KeyValueStore::instance().close();
    }
    EXPECT_GT(killedMidway, 0) << "every child reached the cap before it was killed";
}

} // namespace
