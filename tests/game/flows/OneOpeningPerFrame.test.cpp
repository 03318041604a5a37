// Several fingers lifted in one frame open one box or screen; the others of that frame do nothing.
#include "MainScreenLaunch.h"

#include "screens/MFMaoxianBox.h"
#include "screens/MenuGoldLayer.h"
#include "screens/selectLayer.h"
#include "shell/MFUtils.h"

namespace {

class OneOpeningPerFrame : public MainScreenLaunch {
  protected:
    // Counts by type among what `all` finds under that layer, so a second chooser opened in the
    // same frame shows as 2, not as a replaced first.
    int choosers() const { return int(all<selectLayer>(NBThirdLayer::getInstance()).size()); }
    int shops() const { return int(all<MFBuyBox>(NBSixthLayer::getInstance()).size()); }
    int seas() const { return int(all<MFMaoxianBox>(NBFourthHalfLayer::getInstance()).size()); }
};

TEST_F(OneOpeningPerFrame, TwoMissionButtonsOpenOneChooserAndALaterPressStillWorks) {
    // Both missions are opened before launch so both wheel buttons are enabled. With one disabled,
    // a single chooser would prove nothing about two presses.
    for (int id : {1, 2})
        MFUtils::setMissionOpen(id);
    launch();
    ASSERT_NE(map(), nullptr);
    MFButton* first = button(map()->getWheel(), 1);
    MFButton* second = button(map()->getWheel(), 2);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->isEnabled() && second->isEnabled());
    pressTogether({centre(first), centre(second)});
    step();
    EXPECT_EQ(choosers(), 1);

    // The next frame is free again.
    NBThirdLayer::getInstance()->removeAllChildrenWithCleanup(true);
    step();
    // The layer was emptied above, so the 1 expected next can come from this press alone. A block
    // that outlasted its frame would leave 0.
    tap(centre(second));
    EXPECT_EQ(choosers(), 1);
}

TEST_F(OneOpeningPerFrame, StarAwardsAdventureAndAMissionTogetherOpenOnlyOne) {
    MFUtils::setMissionOpen(1);
    launch();
    ASSERT_NE(map(), nullptr);
    MFButton* star = button(map(), MainMessionLayer::kStarAwardTag);
    MFButton* adventure = button(map(), MainMessionLayer::kAdventureTag);
    MFButton* mission = button(map()->getWheel(), 1);
    ASSERT_TRUE(star && adventure && mission);
    ASSERT_TRUE(mission->isEnabled());
    pressTogether({centre(star), centre(adventure), centre(mission)});
    step();
    // Which of the three wins is left open: the sum accepts a shop, a sea box or a chooser, but
    // not two together and not none.
    EXPECT_EQ(shops() + seas() + choosers(), 1);
}

TEST_F(OneOpeningPerFrame, TwoTopBarButtonsOpenOneShopPanel) {
    launch();
    const engine::Node* bar = NBFourthLayer::getInstance();
    MFButton* store = button(bar, MenuGoldLayer::kStore);
    MFButton* messages = button(bar, MenuGoldLayer::kMessages);
    MFButton* power = button(bar, MenuGoldLayer::kPowerPlus);
    ASSERT_TRUE(store && messages && power);
    pressTogether({centre(store), centre(messages), centre(power)});
    step();
    // All three buttons are counted through the same MFBuyBox type, so three acting presses would
    // give 3.
    EXPECT_EQ(shops(), 1);
}

} // namespace
