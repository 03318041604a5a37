// The adventure sea from the real launch: the map's Adventure button opens the sea through the
// game's own wiring, and the first gate's play button starts its battle.
#include "MainScreenLaunch.h"

#include "battle/BattleHud.h"
#include "battle/BattleLaunch.h"
#include "battle/gameMainLayer.h"
#include "data/MFGateConf.h"
#include "overlays/MFRenwuBox.h"
#include "screens/MFMaoxianBox.h"
#include "shell/MFUtils.h"

#include "engine/scene/ProgressTimer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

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

// `--board FILE` without `--gate`: the first battle the player opens is dealt from the file,
// gauge and all; the next one gets the gate's own deal.
TEST_F(AdventureFlow, AFirstDealGoesToTheFirstBattleThePlayerOpensOnly) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tarrowind-first-deal.txt";
    std::ofstream(file) << "power 90\n"
                           "S 0 1 2 3 0 1\n1 2 3 0 1 2 3\n2 3 0 1 2 3 0\n3 0 1 2 3 0 1\n"
                           "0 1 2 3 0 1 2\n1 2 3 0 1 2 3\n2 3 0 1 2 3 0\n";
    BattleLaunch launch;
    launch.boardFile = file.string();
    std::string problem;
    ASSERT_TRUE(prepareFirstDeal(launch, problem)) << problem;
    std::filesystem::remove(file);
    MFUtils::setMaoxianGateOpen(MFMaoxianBox::kFirstGate, true);
    MainScreenLaunch::launch();
    MFButton* adventure = button(map(), MainMessionLayer::kAdventureTag);
    ASSERT_NE(adventure, nullptr);
    tap(centre(adventure));
    step(40);
    ASSERT_EQ(seas().size(), 1u);
    MFButton* play = playButton(seas().front(), MFMaoxianBox::kFirstGate);
    ASSERT_NE(play, nullptr);
    tap(centre(play));
    ASSERT_EQ(battles().size(), 1u);
    gameMainLayer* first = battles().front();
    EXPECT_EQ(first->model().tileAt(battle::indexOf(6, 0)).mode, battle::DisplayMode::Skill);
    EXPECT_EQ(first->model().tileAt(battle::indexOf(0, 6)).kind, 0);
    EXPECT_EQ(first->model().power(), 90);
    EXPECT_FLOAT_EQ(first->hud().powerBar()->getPercentage(), 75);

    engine::RefPtr<gameMainLayer> next(gameMainLayer::create(first->gateConf()));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->model().power(), 0);
    int skillTiles = 0;
    for (int cell = 0; cell < battle::kCellCount; ++cell)
        skillTiles += next->model().tileAt(cell).mode == battle::DisplayMode::Skill;
    EXPECT_EQ(skillTiles, 0);
    step(2);
}

} // namespace
