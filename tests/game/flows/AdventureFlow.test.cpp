// The adventure sea from the real launch: the map's Adventure button opens the sea through the
// game's own wiring, and the first gate's play button starts its battle.
#include "MainScreenLaunch.h"

#include "battle/gameMainLayer.h"
#include "data/MFGateConf.h"
#include "overlays/MFRenwuBox.h"
#include "screens/MFMaoxianBox.h"
#include "shell/MFUtils.h"

namespace {

class AdventureFlow : public MainScreenLaunch {
  protected:
    static std::vector<MFMaoxianBox*> seas() { return all<MFMaoxianBox>(NBFourthHalfLayer::getInstance()); }
    static std::vector<gameMainLayer*> battles() { return all<gameMainLayer>(NBFivethLayer::getInstance()); }
    // The play button of a row: the right-hand button tagged with the gate ID.
    static MFButton* playButton(const MFMaoxianBox* sea, int gateId) { return rowButton(sea, gateId, true); }
    // The goals button of a row: the left-hand one.
    static MFButton* goalsButton(const MFMaoxianBox* sea, int gateId) {
        return rowButton(sea, gateId, false);
    }
    static MFButton* rowButton(const MFMaoxianBox* sea, int gateId, bool play) {
        for (MFButton* b : all<MFButton>(sea))
            if (b->getTag() == gateId && (b->getPosition().x > 200) == play) return b;
        return nullptr;
    }
    // Launch, and the sea opened by the map's Adventure button.
    MFMaoxianBox* launchToSea() {
        MFUtils::setMaoxianGateOpen(MFMaoxianBox::kFirstGate, true); // as the loading screen leaves it
        launch();
        EXPECT_NE(map(), nullptr);
        MFButton* adventure = map() ? button(map(), MainMessionLayer::kAdventureTag) : nullptr;
        EXPECT_NE(adventure, nullptr);
        if (!adventure) return nullptr;
        tap(centre(adventure));
        step(40); // the sea's entrance
        EXPECT_EQ(seas().size(), 1u);
        return seas().empty() ? nullptr : seas().front();
    }
};

TEST_F(AdventureFlow, TheAdventureButtonOpensTheSeaAndItsFirstGateStartsABattle) {
    MFMaoxianBox* sea = launchToSea();
    ASSERT_NE(sea, nullptr);
    MFButton* play = playButton(sea, MFMaoxianBox::kFirstGate);
    ASSERT_NE(play, nullptr);
    tap(centre(play));
    ASSERT_EQ(battles().size(), 1u);
    EXPECT_EQ(battles().front()->gateConf()->m_ID, MFMaoxianBox::kFirstGate);
    EXPECT_TRUE(seas().empty());
    step(2);
}

TEST_F(AdventureFlow, AGatesGoalsButtonShowsItsGoalsOverTheSea) {
    MFMaoxianBox* sea = launchToSea();
    ASSERT_NE(sea, nullptr);
    MFButton* goals = goalsButton(sea, MFMaoxianBox::kFirstGate);
    ASSERT_NE(goals, nullptr);
    tap(centre(goals));
    const std::vector<MFRenwuBox*> shown = all<MFRenwuBox>(NBSeventhLayer::getInstance());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(seas().size(), 1u) << "the sea stays under the goals";
}

} // namespace
