/*
 * Taps the recruit and crew buttons of the top bar and checks that the matching panel appears in
 * the box layer, the recruit panel with kind 1.
 */
#include "PanelFixture.h"

#include "panels/MFHeroInfoBox.h"
#include "panels/MFZhaomuBox.h"
#include "screens/MenuGoldLayer.h"

namespace {

class TopBarPanels : public PanelFixture {};

TEST_F(TopBarPanels, CrewAndRecruitOpenTheirPanelsInTheBoxLayer) {
    MenuGoldLayer* bar = MenuGoldLayer::create(0, 0, 0);
    ASSERT_NE(bar, nullptr);
    NBFourthLayer::getInstance()->addChild(bar);
    step();
    tap(centre(button(bar, MenuGoldLayer::kRecruit)));
    ASSERT_EQ(countIn<MFZhaomuBox>(NBSixthLayer::getInstance()), 1);
    EXPECT_EQ(all<MFZhaomuBox>(NBSixthLayer::getInstance())[0]->getKind(), 1);
    // Empties the box layer, so the second tap starts from the bar alone.
    NBSixthLayer::getInstance()->removeAllChildren();
    step();
    tap(centre(button(bar, MenuGoldLayer::kCrew)));
    EXPECT_EQ(countIn<MFHeroInfoBox>(NBSixthLayer::getInstance()), 1);
}

} // namespace
