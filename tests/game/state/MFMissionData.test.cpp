/*
 * Writes small mission, upgrade and hero tables, saves progress through MFUtils and checks what
 * the mission model and the lookups make of the two together. Saved flags alone do not decide what
 * is open: the model also looks at the order of the gates in the table. The seen helper turns one
 * mission into a plain value, so a single comparison covers its flag and all its gates, and a
 * mismatch prints in full.
 */
#include "state/MFMissionData.h"
#include "game/ConfFiles.h"
#include "game/FreshStore.h"
#include "shell/MFUtils.h"

#include "data/MFUpConf.h"

#include <gtest/gtest.h>

namespace {

// What the model shows of one mission: open flag, then (open, stars) per gate.
struct Seen {
    bool open;
    std::vector<std::pair<bool, int>> gates;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    out << (seen.open ? "open" : "closed") << " [";
    for (auto [open, stars] : seen.gates)
        out << (open ? "open " : "closed ") << stars << "; ";
    return out << "]";
}

Seen seen(int missionId) {
    const MFMissionInfo* info = MFMissionData::getInstance()->getMissionInfoByConfID(missionId);
    // An unknown mission gives a gate with -1 stars, which differs from the states expected below,
    // so a missing record cannot pass as a closed mission.
    if (!info) return {false, {{false, -1}}};
    Seen result{info->isOpen(), {}};
    for (const auto& gate : info->getGates())
        result.gates.emplace_back(gate->isOpen(), gate->getStar());
    return result;
}

class MissionProgress : public ::testing::Test {
  protected:
    void missions(const std::string& records) {
        conf.write("conf/mission.txt", "{\"missions\": [" + records + "]}");
    }
    // The order of these two members matters: conf takes its directory from fresh, which has to be
    // constructed first.
    FreshStore fresh;
    ConfFiles conf{fresh.directory()};
};

TEST_F(MissionProgress, FollowsTheSavedProgressOfAGateFreeRun) {
    missions(R"({"ID": 1, "COPIES": [101, 102, 103]}, {"ID": 2, "COPIES": [201, 202]})");
    MFUtils::setMissionOpen(1);
    MFUtils::setGateOpen(101);
    EXPECT_EQ(seen(1), (Seen{true, {{true, 0}, {false, 0}, {false, 0}}}));
    EXPECT_EQ(seen(2), (Seen{false, {{false, 0}, {false, 0}}}));
    EXPECT_EQ(MFMissionData::getInstance()->getCurrentMission(), 1);

    // Winning gate 101 with two stars opens 102; the total counts the stars at once.
    MFUtils::setGateStar(101, 2);
    MFUtils::setGateOpen(102);
    EXPECT_EQ(seen(1), (Seen{true, {{true, 2}, {true, 0}, {false, 0}}}));
    EXPECT_EQ(MFUtils::getTotalStar(), 2);

    // Opening a mission does not open its first gate; 201 stays closed until it is opened by its
    // own call.
    MFUtils::setMissionOpen(2);
    EXPECT_EQ(MFMissionData::getInstance()->getCurrentMission(), 2);
    EXPECT_EQ(seen(2), (Seen{true, {{false, 0}, {false, 0}}}));
}

TEST_F(MissionProgress, AGateOpenedOutOfTurnStaysClosed) {
    missions(R"({"ID": 1, "COPIES": [101, 102, 103]})");
    MFUtils::setMissionOpen(1);
    MFUtils::setGateOpen(101);
    // The flag for 103 is saved, but 102 before it is still closed, so the model reports 103 as
    // closed too.
    MFUtils::setGateOpen(103);
    EXPECT_EQ(seen(1), (Seen{true, {{true, 0}, {false, 0}, {false, 0}}}));
}

TEST_F(MissionProgress, AGapInTheMissionIdsClosesNothingForEver) {
    missions(R"({"ID": 1, "COPIES": [101]}, {"ID": 2, "COPIES": [201]}, {"ID": 4, "COPIES": [401, 402]},
                {"ID": 5, "COPIES": []})");
    // Missions 1 and 2 are never opened here; their gates just hold stars. Mission 4 must open all
    // the same, with id 3 absent from the table.
    for (int gate : {101, 201, 401})
        MFUtils::setGateStar(gate, 3);
    MFUtils::setGateOpen(401);
    MFUtils::setMissionOpen(4);
    EXPECT_EQ(seen(4), (Seen{true, {{true, 3}, {false, 0}}}));
    EXPECT_EQ(MFMissionData::getInstance()->getCurrentMission(), 4);
    // Three gates with three stars each give 9; gate 402 adds nothing.
    EXPECT_EQ(MFUtils::getTotalStar(), 9);

    // A mission without gates opens and counts no stars.
    MFUtils::setMissionOpen(5);
    EXPECT_EQ(seen(5), (Seen{true, {}}));
    EXPECT_EQ(MFMissionData::getInstance()->getCurrentMission(), 5);
    EXPECT_EQ(MFUtils::getTotalStar(), 9);

    EXPECT_EQ(MFMissionData::getInstance()->getMissionInfoByConfID(3), nullptr);
    std::vector<int> ids;
    for (const MFMissionInfo* info : MFMissionData::getInstance()->getAllMission())
        ids.push_back(info->getMissionId());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 5}));
}

TEST_F(MissionProgress, AdventureGatesNeverCountAsStars) {
    missions(R"({"ID": 1, "COPIES": [101]})");
    // No mission in the table lists 40001, so its three stars stay out of the total and just the
    // one from 101 counts.
    MFUtils::setGateStar(40001, 3);
    MFUtils::setGateStar(101, 1);
    EXPECT_EQ(MFUtils::getTotalStar(), 1);
}

TEST_F(MissionProgress, UpgradeBandsCoverLevelsUpTo200) {
    // The first two bands overlap from 5 to 10, and the earlier one wins: level 7 costs 100, not
    // 300. The third band's upper end of 250 is cut at 200, so level 201 has no band.
    conf.write("conf/upcoast.txt", R"({"upCoasts": [
        {"up_lvMin": 1, "up_lvMax": 10, "coast_type": 2, "coast_num": 100},
        {"up_lvMin": 5, "up_lvMax": 20, "coast_type": 2, "coast_num": 300},
        {"up_lvMin": 30, "up_lvMax": 250, "coast_type": 1, "coast_num": 9}]})");
    struct Case {
        int level, price; // 0: no band
    };
    for (Case c : {Case{7, 100}, Case{15, 300}, Case{25, 0}, Case{200, 9}, Case{201, 0}, Case{0, 0}}) {
        const MFUpConf* band = MFUtils::getUpConfByLv(c.level);
        EXPECT_EQ(band ? band->m_coastNum : 0, c.price) << "level " << c.level;
    }
}

TEST_F(MissionProgress, HeroQualityDefaultsToItsRecord) {
    // A record without a quality reads as 0, which differs from the 1 given when the whole record
    // is absent. A saved quality takes precedence over the record.
    conf.write("conf/hero.txt", R"({"heros": [{"ID": 1001, "pinzhi": 3}, {"ID": 1002}]})");
    EXPECT_EQ(MFUtils::getHeroPinzhi(1001), 3);
    EXPECT_EQ(MFUtils::getHeroPinzhi(1002), 0);
    EXPECT_EQ(MFUtils::getHeroPinzhi(1500), 1) << "a hero without a record has the lowest quality";
    MFUtils::setHeroPinzhi(1001, 5);
    EXPECT_EQ(MFUtils::getHeroPinzhi(1001), 5);
}

} // namespace
