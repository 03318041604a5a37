/*
 * Checks the arithmetic and the output of the balancing figures without playing a single fight.
 * Win counts and losses are made up by hand, passed through the interval, flag and feasibility
 * functions, and compared with values worked out beforehand. The last test follows one gate's
 * plays from the summary through the CSV and report writers and reads both files back from a
 * temporary directory.
 */
#include "Report.h"
#include "Stats.h"

#include "data/MFGateConf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The interval stays within 0 and 1 and is not centred on the plain rate. For 0 wins of 10 the
// upper end is z² / (n + z²) = 3.84 / 13.84 = 0.2775, and 10 of 10 mirrors it with 0.7225.
TEST(Figures, ScoreIntervalsAtNinetyFivePercent) {
    struct Case {
        int wins, plays;
        double low, high;
    };
    // Reference values of the binomial score interval, z = 1.96.
    for (const Case c : {Case{50, 100, 0.4038, 0.5962}, Case{0, 10, 0.0, 0.2775}, Case{10, 10, 0.7225, 1.0},
                         Case{97, 100, 0.9154, 0.9897}}) {
        SCOPED_TRACE(std::to_string(c.wins) + "/" + std::to_string(c.plays));
        const sim::Interval i = sim::scoreInterval(c.wins, c.plays);
        EXPECT_NEAR(i.low, c.low, 5e-4);
        EXPECT_NEAR(i.high, c.high, 5e-4);
    }
    // Without plays nothing is known, so the interval is the whole range from 0 to 1 and not the
    // result of a division by zero.
    const sim::Interval none = sim::scoreInterval(0, 0);
    EXPECT_EQ(none.low, 0);
    EXPECT_EQ(none.high, 1);
}

// With 100 plays the wins read as percent. The goals need 10 tiles where 100 are to be had, so
// they give no cause for a flag and the win rates alone decide.
sim::GateRow row(int gate, int level, int winsOf100) {
    sim::GateRow r;
    r.figures.gate = gate;
    r.figures.level = level;
    r.figures.plays = 100;
    r.figures.wins = winsOf100;
    r.feasibility.tilesBeforeBossFalls = 100;
    r.feasibility.tilesForGoals = 10;
    return r;
}

// Matches on the gate alone, whatever the level. An empty text is found in every string, so it
// asks whether the gate has any flag at all.
bool flagged(const std::vector<sim::Flag>& flags, int gate, const std::string& what) {
    for (const sim::Flag& f : flags)
        if (f.gate == gate && f.what.find(what) != std::string::npos) return true;
    return false;
}

TEST(Figures, WallsDipsTrapsAndLowGatesAreFlagged) {
    // Gate 2 wins 45 between two 90s, a wall; gate 4 wins 70 between 90 and 88, only a dip. Gate 6
    // is low, and its rate falls from 30 to 20 as the level rises from 10 to 20, the trap. Gates 5
    // and 7 stand beside lower ones and must stay unflagged.
    const std::vector<sim::GateRow> rows = {row(1, 10, 90), row(2, 10, 45), row(3, 10, 90), row(4, 10, 70),
                                            row(5, 10, 88), row(6, 10, 30), row(6, 20, 20), row(7, 10, 80)};
    const std::vector<sim::Flag> flags = sim::flagsOf(rows);
    EXPECT_TRUE(flagged(flags, 2, "wall"));
    EXPECT_TRUE(flagged(flags, 4, "dip"));
    EXPECT_FALSE(flagged(flags, 4, "wall"));
    EXPECT_TRUE(flagged(flags, 6, "low"));
    EXPECT_TRUE(flagged(flags, 6, "trap"));
    for (int gate : {1, 3, 5, 7})
        EXPECT_FALSE(flagged(flags, gate, "")) << gate;
}

// The levels 3, 4 and 6 all differ, so a search for neighbours at the same level would find none
// and miss gate 2.
TEST(Figures, ACampaignsNeighboursAreTheGatesInOrderWhateverTheLevel) {
    // A campaign meets each gate once, at the level the player has there.
    const std::vector<sim::Flag> flags = sim::flagsOf({row(1, 3, 90), row(2, 4, 40), row(3, 6, 92)});
    EXPECT_TRUE(flagged(flags, 2, "wall"));
}

TEST(Figures, ABossThatFallsBeforeItsGoalsIsFlagged) {
    MFGateConf gate;
    gate.m_ID = 5;
    gate.m_change = 5;
    gate.m_bossLife = 1000;
    gate.m_getIndex = {2};
    gate.m_getNum = {40};
    // The second argument is what one tile takes off the boss: 1000 life / 100 = 10 tiles. A
    // stronger hero only shortens the fight, which is why levels cannot help here.
    EXPECT_TRUE(sim::feasibilityOf(gate, 100).levelsCannotHelp()); // 10 tiles for 40 goal tiles
    EXPECT_FALSE(sim::feasibilityOf(gate, 5).levelsCannotHelp());  // 200 tiles
}

// A file that cannot be opened reads as an empty string, so its absence shows up in the searches
// of the text.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Figures, EveryLossReasonIsCountedPerGateInTheCsvAndTheReport) {
    // Running out of time has no reason of its own: it is the timeUp flag beside LossReason::None,
    // and must be counted from that flag.
    auto lost = [](battle::LossReason reason, bool timeUp = false) {
        sim::PlayResult p;
        p.reason = reason;
        p.timeUp = timeUp;
        return p;
    };
    sim::PlayResult won;
    won.won = true;
    won.stars = 2;
    const std::vector<sim::PlayResult> plays = {won,
                                                lost(battle::LossReason::HeroFell),
                                                lost(battle::LossReason::GoalsLeft),
                                                lost(battle::LossReason::GoalsLeft),
                                                lost(battle::LossReason::IceLeft),
                                                lost(battle::LossReason::None, true),
                                                lost(battle::LossReason::GoalsLeft)};
    // The row below keeps a pointer to this gate, so it has to live until both files are written.
    MFGateConf gate;
    gate.m_ID = 101;
    gate.m_belongMissionId = 1;
    const std::vector<sim::GateRow> rows = {{sim::summarise(101, 1, plays), {}, &gate}};
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sim-figures-losses";
    std::filesystem::create_directories(dir);
    sim::writeGatesCsv(dir / "gates.csv", rows);
    sim::writeReport(dir / "report.md", "losses", rows, {});
    std::istringstream csv(readFile(dir / "gates.csv"));
    std::string header, line;
    std::getline(csv, header);
    std::getline(csv, line);
    const std::string report = readFile(dir / "report.md");
    // Both texts are in memory by now, so the directory can go before the expectations run.
    std::filesystem::remove_all(dir);
    EXPECT_NE(header.find(",lost_heroFell,lost_goalsLeft,lost_iceLeft,lost_insectAlive,lost_timeUp"),
              std::string::npos)
        << header;
    // The counts follow the header's order, and insectAlive, which no play had, still writes its
    // 0. These must remain the last columns for the line to end this way.
    EXPECT_TRUE(line.ends_with(",1,3,1,0,1")) << line;
    // The report puts the most frequent reason first and leaves out those that never occurred.
    EXPECT_NE(report.find("Losses: goalsLeft 3, heroFell 1, iceLeft 1, timeUp 1."), std::string::npos)
        << report;
}

} // namespace
