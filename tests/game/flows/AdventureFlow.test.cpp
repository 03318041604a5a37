// The adventure sea from the real launch: the map's Adventure button opens the sea through the
// game's own wiring, and the first gate's play button starts its battle.
#include "MainScreenLaunch.h"

#include "battle/gameMainLayer.h"
#include "data/MFGateConf.h"
#include "screens/MFMaoxianBox.h"
#include "shell/MFUtils.h"

namespace {

class AdventureFlow : public MainScreenLaunch {
  protected:
    static std::vector<MFMaoxianBox*> seas() { return all<MFMaoxianBox>(NBFourthHalfLayer::getInstance()); }
    static std::vector<gameMainLayer*> battles() { return all<gameMainLayer>(NBFivethLayer::getInstance()); }
    // The play button of a row: the right-hand button tagged with the gate ID.
    static MFButton* playButton(const MFMaoxianBox* sea, int gateId) {
        for (MFButton* b : all<MFButton>(sea))
            if (b->getTag() == gateId && b->getPosition().x > 200) return b;
        return nullptr;
    }
};

TEST_F(AdventureFlow, TheAdventureButtonOpensTheSeaAndItsFirstGateStartsABattle) {
    MFUtils::setMaoxianGateOpen(MFMaoxianBox::kFirstGate, true); // as the loading screen leaves it
    launch();
    ASSERT_NE(map(), nullptr);
    MFButton* adventure = button(map(), MainMessionLayer::kAdventureTag);
    ASSERT_NE(adventure, nullptr);
    tap(centre(adventure));
    step(40); // the sea's entrance
    ASSERT_EQ(seas().size(), 1u);

    MFButton* play = playButton(seas().front(), MFMaoxianBox::kFirstGate);
    ASSERT_NE(play, nullptr);
    tap(centre(play));
    ASSERT_EQ(battles().size(), 1u);
    EXPECT_EQ(battles().front()->gateConf()->m_ID, MFMaoxianBox::kFirstGate);
    EXPECT_TRUE(seas().empty());
    step(2);
}

} // namespace
