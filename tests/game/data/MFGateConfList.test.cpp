/*
 * Tests the gate table: defaults, conversion, board arrays, goals, gate types, and the merging of
 * two files. Most tests go through load(), which writes conf/gate.txt, reads it into the fixture's
 * list and returns one record. The argument of initCopyInfo() chooses the file, 1 for mission
 * gates and 2 for adventure gates, and the second is laid over the first. The last test lets the
 * singleton read both by itself.
 */
#include "data/MFGateConfList.h"

#include "ConfFixture.h"

#include <climits>

namespace {

std::string gates(const std::string& records) {
    return "{\"gates\": [" + records + "]}";
}

// Builds a JSON array of equal numbers: cells(3, 0) gives [0,0,0]. The comma goes before each
// entry except the first.
std::string cells(int count, int value) {
    std::string out = "[";
    for (int i = 0; i < count; ++i)
        out += (i ? "," : "") + std::to_string(value);
    return out + "]";
}

} // namespace

class GateTable : public ConfFixture {
  protected:
    // Reads one mission-gate file into a fresh list.
    const MFGateConf* load(const std::string& records, int id = 101) {
        write("conf/gate.txt", gates(records));
        // The list lives as long as the test, so a second load() reads into the same list. The
        // tests take the newly returned pointer after each load.
        m_list.initCopyInfo(1);
        return m_list.find(id);
    }
    MFGateConfList m_list;
};

TEST_F(GateTable, MinimalGateIsAPlainMissionGate) {
    const MFGateConf* g = load(R"({"ID": 101, "bossId": 1003, "bossAttack": 5, "bosslife": 300})");
    ASSERT_NE(g, nullptr);
    // Apart from the boss values, the fields checked here are absent from the record, so these are
    // the defaults. Some are not zero: change is 6, and the insert life and speed are 1.
    EXPECT_EQ(g->m_change, 6);
    EXPECT_EQ(g->m_bossId, 1003);
    EXPECT_EQ(g->m_bossAttack, 5);
    EXPECT_EQ(g->m_bossLife, 300);
    EXPECT_EQ(g->m_gateType, MFGateConf::kMissionGate);
    EXPECT_EQ(g->m_insertId, 0);
    EXPECT_EQ(g->m_insertLife, 1);
    EXPECT_FLOAT_EQ(g->m_insertSpeed, 1.0f);
    EXPECT_FALSE(g->m_hasIce || g->m_hasChestGoal || g->m_hasTileGoal);
    EXPECT_TRUE(g->m_getIndex.empty() && g->m_getNum.empty());
    for (int i = 0; i < MFGateConf::kCells; ++i) {
        // Without board arrays, each cell has 1 in m_fillV and 0 in m_fillB.
        EXPECT_EQ(g->m_fillV[i], 1);
        EXPECT_EQ(g->m_fillB[i], 0);
    }
    EXPECT_EQ(g->m_addBeili + g->m_addZhuanshi + g->m_awardDaojuId + g->m_awardDaojuNum, 0);
    EXPECT_EQ(m_list.find(102), nullptr);
}

TEST_F(GateTable, ValuesConvertByKind) {
    // The quoted 50 is text and gives 0, the null change keeps its default of 6, and the boss life
    // is held at INT_MAX with a log line. 2.7 is cut to 2, and true counts as 1.
    const MFGateConf* g = load(R"({"ID": 101, "bossAttack": "50", "change": null, "bosslife": 3000000000,
        "insertSpeed": 2, "belongMissionId": 2.7, "addBeili": true})");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_bossAttack, 0);
    EXPECT_EQ(g->m_change, 6);
    EXPECT_EQ(g->m_bossLife, INT_MAX);
    EXPECT_FLOAT_EQ(g->m_insertSpeed, 2.0f);
    EXPECT_EQ(g->m_belongMissionId, 2);
    EXPECT_EQ(g->m_addBeili, 1);
    EXPECT_TRUE(logged("bosslife"));

    g = load(R"({"ID": 101, "change": 4, "insertSpeed": true})");
    EXPECT_EQ(g->m_change, 4);
    EXPECT_FLOAT_EQ(g->m_insertSpeed, 1.0f);
}

TEST_F(GateTable, BoardArraysFillOnlyTheCellsGiven) {
    // Ten zeros go to cells 0 to 9; the cells after them keep their default of 1.
    const MFGateConf* g = load(R"({"ID": 101, "fill_v": [0,0,0,0,0,0,0,0,0,0]})");
    for (int i = 0; i < MFGateConf::kCells; ++i)
        EXPECT_EQ(g->m_fillV[i], i < 10 ? 0 : 1) << i;

    g = load(R"({"ID": 101, "fill_b": []})");
    // The array being there sets the flag, not what it contains, so an empty one turns it on while
    // the cells stay 0.
    EXPECT_TRUE(g->m_hasIce);
    for (int v : g->m_fillB)
        EXPECT_EQ(v, 0);

    // Arrays of the wrong kind count as absent.
    g = load(R"({"ID": 101, "fill_v": {"a": 1}, "fill_b": 1, "getIndex": 6, "getNum": "3"})");
    for (int v : g->m_fillV)
        EXPECT_EQ(v, 1);
    // Here fill_b is a plain number, not an array, so the flag stays off, unlike with the empty
    // array above.
    EXPECT_FALSE(g->m_hasIce);
    EXPECT_TRUE(g->m_getIndex.empty() && g->m_getNum.empty());
    EXPECT_FALSE(g->m_hasChestGoal || g->m_hasTileGoal);
}

TEST_F(GateTable, LongBoardArraysKeepTheRestOfTheRecordIntact) {
    // Sixty entries are more than the board has cells. The surplus is dropped and logged, and the
    // goal arrays must come back unchanged, which shows that nothing spilled into other fields.
    const MFGateConf* g = load(R"({"ID": 101, "fill_v": )" + cells(60, 0) + R"(, "fill_b": )" + cells(60, 1) +
                               R"(, "getIndex": [2], "getNum": [9]})");
    for (int i = 0; i < MFGateConf::kCells; ++i) {
        EXPECT_EQ(g->m_fillV[i], 0);
        EXPECT_EQ(g->m_fillB[i], 1);
    }
    EXPECT_EQ(g->m_getIndex, std::vector<int>{2});
    EXPECT_EQ(g->m_getNum, std::vector<int>{9});
    EXPECT_TRUE(logged("\"fill_v\" has 60 entries"));
    EXPECT_TRUE(logged("\"fill_b\" has 60 entries"));
}

TEST_F(GateTable, GoalsSetTheirFlags) {
    // The two arrays are matched by position: index 6 goes with 1, and index 2 with 20.
    const MFGateConf* g = load(R"({"ID": 101, "getIndex": [6, 2], "getNum": [1, 20]})");
    EXPECT_EQ(g->m_getIndex, (std::vector<int>{6, 2}));
    EXPECT_EQ(g->m_getNum, (std::vector<int>{1, 20}));
    EXPECT_TRUE(g->m_hasChestGoal);
    EXPECT_TRUE(g->m_hasTileGoal);
}

TEST_F(GateTable, UnknownGateTypesPlayAsMissionGates) {
    // Only the numbers 1 and 2 are kept. Everything else becomes 1, even the quoted 2, since text
    // is not read as a number.
    const struct {
        const char* value;
        int type;
    } cases[] = {{"1", 1}, {"2", 2}, {"\"2\"", 1}, {"3", 1}, {"0", 1}, {"-2", 1}};
    for (const auto& c : cases) {
        const MFGateConf* g = load(std::string(R"({"ID": 101, "gateType": )") + c.value + "}");
        EXPECT_EQ(g->m_gateType, c.type) << c.value;
    }
    EXPECT_TRUE(logged("gateType 3"));
}

TEST_F(GateTable, RecordsThatAreNotObjectsDoNotStopTheTable) {
    load(
        R"(5, "x", [1], {"ID": 101, "bosslife": 10}, {"ID": 102, "bosslife": 1}, {"ID": 102, "bosslife": 2})");
    ASSERT_NE(m_list.find(101), nullptr);
    EXPECT_EQ(m_list.find(101)->m_bossLife, 10);
    EXPECT_EQ(m_list.find(102)->m_bossLife, 2); // a later duplicate replaces the earlier
    EXPECT_EQ(m_list.find(0), nullptr) << "a stray element is no gate";
    // Six elements leave two gates: three are not objects, and two share ID 102.
    EXPECT_EQ(m_list.all().size(), 2u);
    EXPECT_TRUE(logged("record 0 is a number"));
}

TEST_F(GateTable, AdventureFileWinsOnSharedIdsAndMayBeMissing) {
    write("conf/gate.txt", gates(R"({"ID": 101, "bosslife": 1}, {"ID": 102, "bosslife": 1})"));
    // The mission gates go in first, since whichever file is read later wins on a shared ID.
    m_list.initCopyInfo(1);
    m_list.initCopyInfo(2); // no adventure file: the mission gates stay
    ASSERT_NE(m_list.find(101), nullptr);
    ASSERT_NE(m_list.find(102), nullptr);

    write("conf/MaoxianGate.txt", gates(R"({"ID": 102, "bosslife": 7, "gateType": 2}, {"ID": 40001})"));
    // Now the file exists: gate 102 goes from a boss life of 1 to 7, and 40001 is added.
    m_list.initCopyInfo(2);
    EXPECT_EQ(m_list.find(102)->m_bossLife, 7);
    EXPECT_EQ(m_list.find(102)->m_gateType, MFGateConf::kAdventureGate);
    EXPECT_NE(m_list.find(40001), nullptr);
}

TEST_F(GateTable, SingletonReadsBothFilesOnFirstUse) {
    // Both files have to be in place before the first lookup, because that is when the singleton
    // reads them.
    write("conf/gate.txt", gates(R"({"ID": 101, "bosslife": 1})"));
    write("conf/MaoxianGate.txt", "not json");
    ASSERT_NE(MFGateConfList::getCopyConfByID(101), nullptr);
    // The unreadable adventure file adds no gates, but the mission gates stay usable.
    EXPECT_EQ(MFGateConfList::getCopyConfByID(40001), nullptr);
    EXPECT_EQ(MFGateConfList::getInstance(), MFGateConfList::getInstance());
}
