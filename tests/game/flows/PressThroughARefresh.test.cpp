// The power tick's "GATE_DATA_CHANGE" refreshes the top bar and the gate chooser; a finger
// resting on one of their buttons keeps its press and the release still acts.
#include "MainScreenLaunch.h"

#include "battle/gameMainLayer.h"
#include "screens/MenuGoldLayer.h"
#include "screens/selectLayer.h"
#include "shell/MFUtils.h"

#include "engine/services/NotificationCenter.h"

namespace {

class PressThroughARefresh : public MainScreenLaunch {
  protected:
    // A press on `button`, the power tick's refresh while the finger rests, then the release.
    void pressThroughRefresh(MFButton* button) {
        const engine::Vec2 at = centre(button);
        touch(engine::TouchPhase::Began, at);
        step();
        engine::NotificationCenter::instance().post("GATE_DATA_CHANGE");
        step();
        touch(engine::TouchPhase::Ended, at);
        step();
    }
};

TEST_F(PressThroughARefresh, TheTopBarsStoreButtonStillOpensTheShop) {
    launch();
    MFButton* store = button(NBFourthLayer::getInstance(), MenuGoldLayer::kStore);
    ASSERT_NE(store, nullptr);
    MFUtils::setAixing(9);
    pressThroughRefresh(store);
    EXPECT_EQ(all<MFBuyBox>(NBSixthLayer::getInstance()).size(), 1u);
    // The refresh showed the new power all the same.
    const auto shown = texts(NBFourthLayer::getInstance());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "9"), shown.end());
}

TEST_F(PressThroughARefresh, AGateButtonStillStartsItsBattle) {
    MFUtils::setMissionOpen(1);
    MFUtils::setGateOpen(101);
    MFUtils::setAixing(5);
    launch();
    ASSERT_NE(map(), nullptr);
    tap(centre(button(map()->getWheel(), 1)));
    const auto choosers = all<selectLayer>(NBThirdLayer::getInstance());
    ASSERT_EQ(choosers.size(), 1u);
    step(60); // past its entrance
    MFButton* gate = button(choosers[0]->getGridHolder(), 101);
    ASSERT_NE(gate, nullptr);
    pressThroughRefresh(gate);
    EXPECT_EQ(all<gameMainLayer>(NBFivethLayer::getInstance()).size(), 1u);
}

} // namespace
