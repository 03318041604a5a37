// conflint: checks the game's content tables before they ship.
//
//   conflint --root <dir holding conf/> [--res <resource pack>] [--src <Classes dir>]
//
// Every problem is printed as "<file>: <record>: <what>"; the exit status is 1 when there is any.
#include "data/JsonRead.h"
#include "data/MFAwardConfList.h"
#include "data/MFChoujianConfList.h"
#include "data/MFDaojuConfList.h"
#include "data/MFGateConfList.h"
#include "data/MFHeroConfList.h"
#include "data/MFMissionConfList.h"
#include "data/MFSellConfList.h"
#include "data/MFUpConfList.h"
#include "data/XYLanguageConfList.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PropertyList.h"
#include "engine/services/SpriteFrameCache.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// These numbers choose the language when a table is read. The Chinese read is the main one, and
// the English read serves only to check the translated members.
constexpr int kChineseKind = 1;
constexpr int kEnglishKind = 3;
constexpr const char* kGateFile = "conf/gate.txt";
constexpr const char* kSeaFile = "conf/MaoxianGate.txt";

// Keys the screens ask for even when no call site is written yet.
const std::vector<std::string> kRequiredTextKeys = {
    "f_get",         "f_zuanshi",     "f_beili",  "f_aixing",     "f_no_zuanshi",   "f_no_beili",
    "f_buy_success", "f_no_power",    "f_assist", "f_change",     "f_up",           "f_jinhua",
    "f_sure",        "f_continue",    "f_end",    "f_game_pause", "f_music",        "f_effect",
    "f_quit",        "f_loading",     "f_fnopen", "f_labu_store", "f_mariner",      "f_message",
    "f_option",      "f_recruitment", "f_store",  "f_award",      "f_maoxianhaiyu", "f_firstPage",
    "f_lastPage",    "f_cannotSave"};

// Collects nothing: problems are printed as they are found and only counted. The count decides the
// exit status, so every real problem has to go through `add` or `line`.
class Report {
  public:
    void add(const std::string& file, const std::string& record, const std::string& what) {
        std::printf("%s: %s: %s\n", file.c_str(), record.c_str(), what.c_str());
        ++m_count;
    }
    // A line that already names its file, record and key.
    void line(const std::string& text) {
        std::printf("%s\n", text.c_str());
        ++m_count;
    }
    // For remarks such as a skipped check. It does not raise the count, so a run with nothing but
    // notes still succeeds.
    void note(const std::string& text) { std::printf("note: %s\n", text.c_str()); }
    int count() const { return m_count; }

  private:
    int m_count = 0;
};

// Longer text is cut to 511 characters. The arguments go straight to a printf-style call, so a
// std::string has to be passed as c_str(), and the types must match the format.
template <class... Args> std::string fmt(const char* format, Args... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

// Filled once by loadTables and then only read by the checks. Translated tables are held twice,
// once per language, and matched by ID.
struct Tables {
    MFGateConfList gates;
    MFMissionConfList missions, missionsEn;
    MFHeroConfList heroes, heroesEn;
    MFDaojuConfList items, itemsEn;
    MFSellConfList sells;
    MFAwardConfList awards;
    MFUpConfList bands;
    MFChoujianConfList prizes;
};

// The readers log every value they had to mend; here each such line is a content problem.
void loadTables(Tables& t, Report& report) {
    // The sink has to be in place before the first read, or the readers' complaints would miss the
    // count. It refers to `report`, so it must not stay installed longer than that object lives.
    engine::setLogSink(
        [&report](engine::LogLevel, std::string_view line) { report.line(std::string(line)); });
    t.gates.initCopyInfo(1);
    t.gates.initCopyInfo(2);
    t.missions.initMissionInfo(kChineseKind);
    t.heroes.initCopyInfo(kChineseKind);
    t.items.initDaojuInfo(kChineseKind);
    t.sells.initSellInfo();
    t.awards.initAwardInfo();
    t.bands.initUpInfo();
    t.prizes.initChoujianInfo();
    // The English members are only visible through a second read.
    engine::setLogSink([](engine::LogLevel, std::string_view) {});
    t.missionsEn.initMissionInfo(kEnglishKind);
    t.heroesEn.initCopyInfo(kEnglishKind);
    t.itemsEn.initDaojuInfo(kEnglishKind);
    // Ends the muting, so log lines of later steps go through neither of the two sinks above.
    engine::setLogSink({});
}

// Dictionary tables silently keep the last of two equal IDs, so duplicates are found in the file.
void checkDuplicates(const char* file, const char* rootKey, const char* idKey, Report& report,
                     std::map<int, std::string>& seen) {
    // Reads the raw document again instead of using the loaded table. `seen` belongs to the
    // caller, so passing the same map for two files also finds an ID that occurs once in each.
    auto doc = JsonRead::loadDocument(file);
    // A file without the expected array is passed over here without a report.
    if (!doc || !doc->isObject() || !(*doc)[rootKey].isArray()) return;
    const Json::Value& list = (*doc)[rootKey];
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        if (!list[i].isObject()) continue; // reported when the table was read
        JsonRead::ConfRecord record(list[i], file, static_cast<int>(i));
        int id = record.getInt(idKey);
        // emplace keeps the first owner of an ID. If records 0, 3 and 7 share one, both 3 and 7
        // are reported as clashing with record 0.
        auto [it, fresh] = seen.emplace(id, fmt("%s record %u", file, i));
        if (!fresh)
            report.add(file, fmt("record %u", i),
                       fmt("%s %d already used by %s", idKey, id, it->second.c_str()));
    }
}

// The number ranges decide which table is asked. A code of 1500 with no such hero is rejected at
// once and not looked up as an item, while 1 to 3 need no table entry.
bool isRewardCode(int code, const Tables& t) {
    if (code >= 1 && code <= 3) return true;
    if (code >= 1000 && code <= 2000) return t.heroes.getHeroConfByID(code) != nullptr;
    return t.items.getDaojuConfByID(code) != nullptr;
}

// The tests do not stop at the first problem, so one gate can produce several lines in a single
// run.
void checkGate(const MFGateConf& g, const char* file, const Tables& t, Report& report) {
    std::string rec = fmt("gate %d", g.m_ID);
    if (!t.heroes.getHeroConfByID(g.m_bossId))
        report.add(file, rec, fmt("\"bossId\" %d is not in conf/hero.txt", g.m_bossId));
    // The goal test further down uses this number as its upper bound.
    if (g.m_change < 3 || g.m_change > 6)
        report.add(file, rec, fmt("\"change\" %d is outside 3..6", g.m_change));
    if (g.m_bossLife <= 0) report.add(file, rec, fmt("\"bosslife\" %d can never be beaten", g.m_bossLife));
    if (g.m_bossAttack < 0) report.add(file, rec, fmt("\"bossAttack\" %d is negative", g.m_bossAttack));
    // An ID of 0 stands for no item and needs no entry; the amount matters only when an item is
    // named.
    if (g.m_awardDaojuId != 0 && !t.items.getDaojuConfByID(g.m_awardDaojuId))
        report.add(file, rec, fmt("\"awardDaojuId\" %d is not in conf/daoju.txt", g.m_awardDaojuId));
    if (g.m_awardDaojuId != 0 && g.m_awardDaojuNum <= 0)
        report.add(file, rec, fmt("\"awardDaojuNum\" %d for item %d", g.m_awardDaojuNum, g.m_awardDaojuId));

    // Goals are pairs, with kind and amount at the same index of two lists. A difference in length
    // is reported once here, and the loop below guards its access to the shorter list.
    if (g.m_getIndex.size() != g.m_getNum.size())
        report.add(
            file, rec,
            fmt("\"getIndex\" has %zu entries but \"getNum\" %zu", g.m_getIndex.size(), g.m_getNum.size()));
    if (g.m_getIndex.size() > 3)
        report.add(file, rec, fmt("%zu goals; the battle shows three", g.m_getIndex.size()));
    for (std::size_t k = 0; k < g.m_getIndex.size(); ++k) {
        int kind = g.m_getIndex[k];
        // Kinds run from 0 to change - 1: with four kinds dealt, 0 to 3 can be met and 4 cannot.
        // The chest kind lies outside that rule and is let through.
        if (kind != MFGateConf::kChestKind && (kind < 0 || kind >= g.m_change))
            report.add(file, rec,
                       fmt("\"getIndex\"[%zu] kind %d is never dealt with %d kinds", k, kind, g.m_change));
        if (k < g.m_getNum.size() && g.m_getNum[k] <= 0)
            report.add(file, rec, fmt("\"getNum\"[%zu] is %d", k, g.m_getNum[k]));
    }
    // Counts only cells with value 1. A value of 2 is allowed but does not count as in play.
    int inPlay = 0;
    for (int i = 0; i < MFGateConf::kCells; ++i) {
        int v = g.m_fillV[i];
        if (v < 0 || v > 2) report.add(file, rec, fmt("\"fill_v\"[%d] is %d (0, 1 or 2 expected)", i, v));
        if (v == 1) ++inPlay;
        // Separate from the value test after it, so a 2 on a cell that is not in play gives two
        // lines: one for the place and one for the number.
        if (g.m_fillB[i] != 0 && v != 1)
            report.add(file, rec, fmt("\"fill_b\"[%d] puts ice where no tile can break it", i));
        if (g.m_fillB[i] != 0 && g.m_fillB[i] != 1)
            report.add(file, rec, fmt("\"fill_b\"[%d] is %d", i, g.m_fillB[i]));
    }
    if (inPlay < 9) report.add(file, rec, fmt("only %d cells in play", inPlay));
    // The insect's other values are looked at only when the gate has one. Cell 24 is the middle of
    // cells 0 to 48.
    if (g.m_insertId != 0) {
        if (g.m_fillV[24] != 1) report.add(file, rec, "the insect starts on cell 24, which is not in play");
        if (g.m_insertLife <= 0) report.add(file, rec, fmt("\"insertLife\" %d", g.m_insertLife));
        if (g.m_insertSpeed <= 0.0f) report.add(file, rec, "\"insertSpeed\" must be above 0");
    }
    if (g.m_hasChestGoal) {
        // One cell in play within the range is enough, so the results are or-ed together.
        bool candidate = false;
        for (int i = 30; i < MFGateConf::kCells; ++i)
            candidate |= g.m_fillV[i] == 1;
        if (!candidate) report.add(file, rec, "a chest goal needs a cell in play among 30..48");
    }
}

// Both gate files load into one table, so the duplicate search shares one map and an ID used in
// both files is caught.
void checkGates(const Tables& t, Report& report) {
    std::map<int, std::string> seen;
    checkDuplicates(kGateFile, "gates", "ID", report, seen);
    checkDuplicates(kSeaFile, "gates", "ID", report, seen);
    int seaCount = 0;
    for (const auto& [id, gate] : t.gates.all()) {
        // The table does not say which file a gate came from, so the ID decides it. A gate with an
        // ID from the wrong range then shows up through its type.
        bool sea = id >= 40001;
        checkGate(*gate, sea ? kSeaFile : kGateFile, t, report);
        int wanted = sea ? MFGateConf::kAdventureGate : MFGateConf::kMissionGate;
        if (gate->m_gateType != wanted)
            report.add(sea ? kSeaFile : kGateFile, fmt("gate %d", id),
                       fmt("\"gateType\" %d, %d expected", gate->m_gateType, wanted));
        if (sea) ++seaCount;
    }
    // The IDs must fill the range from 40001 without holes. With 40001, 40002 and 40004 there are
    // three gates, so 40001 to 40003 are expected and 40003 is reported.
    for (int id = 40001; id < 40001 + seaCount; ++id)
        if (!t.gates.find(id))
            report.add(kSeaFile, fmt("gate %d", id), "missing: the sea opens gates one after another");
    if (!t.gates.find(101)) report.add(kGateFile, "gate 101", "missing: it is opened at the first start");
    // Still needed beside the loop above, which makes no pass when there are no sea gates at all.
    if (!t.gates.find(40001)) report.add(kSeaFile, "gate 40001", "missing: it is opened at the first start");
}

// Follows the links between missions and gates in both directions: from each mission to the gates
// it lists, then from each gate back to a mission that lists it.
void checkMissions(const Tables& t, Report& report) {
    const char* file = MFMissionConfList::kFile;
    std::map<int, std::string> seen;
    checkDuplicates(file, "missions", "ID", report, seen);
    // The number of missions gives the highest ID expected. With missions 1, 2 and 4 the loop ends
    // at 3 and reports it as missing. Mission 4 is then not visited, so its gates also appear as
    // belonging to no mission.
    int n = static_cast<int>(t.missions.all().size());
    if (n == 0) report.add(file, "-", "no missions");
    // Maps each gate to the first mission that lists it, for the test of double use and for the
    // last loop.
    std::map<int, int> owner;
    for (int id = 1; id <= n; ++id) {
        const MFMissionConf* m = t.missions.getMissionConfByID(id);
        std::string rec = fmt("mission %d", id);
        if (!m) {
            report.add(file, rec, "missing: mission IDs run 1..N without gaps");
            continue;
        }
        const MFMissionConf* en = t.missionsEn.getMissionConfByID(id);
        if (m->m_name.empty()) report.add(file, rec, "\"NAME\" is empty");
        // A record absent from the English table counts as an empty name, and the null test has to
        // come first.
        if (!en || en->m_name.empty()) report.add(file, rec, "\"ENNAME\" is empty");
        if (m->m_copies.empty()) report.add(file, rec, "\"COPIES\" is empty: the mission cannot be played");
        for (std::size_t k = 0; k < m->m_copies.size(); ++k) {
            int gid = m->m_copies[k];
            // An unknown gate cannot be compared further, so it is skipped and gets no owner.
            const MFGateConf* g = t.gates.find(gid);
            if (!g) {
                report.add(file, rec, fmt("\"COPIES\"[%zu] gate %d is not in %s", k, gid, kGateFile));
                continue;
            }
            // Filed under the gate table, because that is where the disagreeing value is written.
            if (g->m_belongMissionId != id)
                report.add(kGateFile, fmt("gate %d", gid),
                           fmt("\"belongMissionId\" %d but mission %d lists it", g->m_belongMissionId, id));
            // Consecutive IDs are required only within a mission, so the first entry is free. For
            // 101, 102, 104 the third is reported, since 103 was expected.
            if (k > 0 && gid != m->m_copies[k - 1] + 1)
                report.add(file, rec,
                           fmt("\"COPIES\"[%zu] gate %d does not follow gate %d: winning opens ID + 1", k,
                               gid, m->m_copies[k - 1]));
            // Also catches a gate listed twice by the same mission, since the second insertion
            // fails in the same way.
            if (auto [it, fresh] = owner.emplace(gid, id); !fresh)
                report.add(file, rec, fmt("gate %d is also in mission %d", gid, it->second));
        }
    }
    // Sea gates are exempt, as no mission is expected to list them.
    for (const auto& [id, gate] : t.gates.all())
        if (gate->m_gateType == MFGateConf::kMissionGate && !owner.count(id))
            report.add(kGateFile, fmt("gate %d", id), "belongs to no mission's \"COPIES\"");
}

// Treats two groups differently: playable heroes are checked in full, while figures above the last
// playable ID need just their names and a valid ID.
void checkHeroes(const Tables& t, Report& report) {
    const char* file = MFHeroConfList::kFile;
    std::map<int, std::string> seen;
    checkDuplicates(file, "heros", "ID", report, seen);
    // Walks the expected IDs, because a hero that is absent cannot turn up in the loop over the
    // table.
    for (int id = MFHeroConf::kFirstHero; id <= MFHeroConf::kLastHero; ++id)
        if (!t.heroes.getHeroConfByID(id))
            report.add(file, fmt("hero %d", id), "missing: playable heroes are 1000..1019");
    for (const auto& [id, hero] : t.heroes.all()) {
        std::string rec = fmt("hero %d", id);
        const MFHeroConf* en = t.heroesEn.getHeroConfByID(id);
        if (hero->m_name.empty()) report.add(file, rec, "\"name\" is empty");
        if (!en || en->m_name.empty()) report.add(file, rec, "\"enName\" is empty");
        if (id < MFHeroConf::kFirstHero || id > 2000) report.add(file, rec, "hero IDs are 1000..2000");
        // Has to come after the name and ID tests, which hold for bosses too, and before the tests
        // of strength and price, which do not.
        if (id > MFHeroConf::kLastHero) continue; // a boss figure: the gate gives its numbers
        if (hero->m_pinzhi < 1 || hero->m_pinzhi > 5)
            report.add(file, rec, fmt("\"pinzhi\" %d is outside 1..5", hero->m_pinzhi));
        if (hero->m_firstAttack <= 0 || hero->m_firstLife <= 0)
            report.add(file, rec, "\"firstAttack\" and \"firstLife\" must be above 0");
        if (hero->m_growAttack < 0 || hero->m_growLife < 0) report.add(file, rec, "negative growth");
        // `en` may be null, so it is tested before its member is read.
        if (hero->m_skill2Name.empty() || !en || en->m_skill2Name.empty())
            report.add(file, rec, "\"skill2Name\" or \"enSkill2Name\" is empty");
        if (hero->m_skill2AttackTimes <= 0) report.add(file, rec, "\"skill2AttackTimes\" must be above 0");
        // The first hero needs no price; the others up to the last playable one do.
        if (id != MFHeroConf::kFirstHero && hero->m_zhaomuValue <= 0)
            report.add(file, rec, "\"zhaomu_value\": a recruitable hero needs a price");
    }
}

// Items and offers are looked up by the IDs that are expected. An item outside that range takes
// part only in the duplicate search here.
void checkItemsAndOffers(const Tables& t, Report& report) {
    const char* file = MFDaojuConfList::kFile;
    std::map<int, std::string> seenItems, seenOffers;
    checkDuplicates(file, "daojus", "ID", report, seenItems);
    for (int id = MFDaojuConf::kFirstItem; id <= MFDaojuConf::kLastItem; ++id) {
        const MFDaojuConf* item = t.items.getDaojuConfByID(id);
        const MFDaojuConf* en = t.itemsEn.getDaojuConfByID(id);
        std::string rec = fmt("item %d", id);
        if (!item) {
            report.add(file, rec, "missing: the battle and the shop use items 6000..6004");
            continue;
        }
        if (item->m_name.empty() || item->m_intro.empty())
            report.add(file, rec, "\"name\" or \"intro\" is empty");
        // A missing English record and an empty English text give the same line, as both leave the
        // text blank.
        if (!en || en->m_name.empty() || en->m_intro.empty())
            report.add(file, rec, "\"enName\" or \"enIntro\" is empty");
        if (item->m_sellType != 1 && item->m_sellType != 2)
            report.add(file, rec, fmt("\"sellType\" %d", item->m_sellType));
        if (item->m_sellValue <= 0) report.add(file, rec, fmt("\"sellValue\" %d", item->m_sellValue));
        if (item->m_imgName.empty()) report.add(file, rec, "\"imgName\" is empty");
    }
    const char* sellFile = MFSellConfList::kFile;
    checkDuplicates(sellFile, "sells", "ID", report, seenOffers);
    // The list is fixed, so an offer with another ID is checked for duplicates and nothing else.
    for (int id : {7000, MFSellConf::kBaileyOffer, MFSellConf::kPowerOffer}) {
        const MFSellConf* offer = t.sells.getSellConfByID(id);
        std::string rec = fmt("offer %d", id);
        if (!offer) {
            report.add(sellFile, rec, "missing");
            continue;
        }
        // The two lists pair a pack's size with its price by position, so they need equal lengths.
        if (offer->m_num.size() != offer->m_sellValueNum.size())
            report.add(sellFile, rec,
                       fmt("\"num\" has %zu packs but \"sellValueNum\" %zu", offer->m_num.size(),
                           offer->m_sellValueNum.size()));
        if (offer->packCount() == 0) report.add(sellFile, rec, "no packs");
        // Both lists are indexed by k, which relies on packCount() never exceeding the shorter
        // one.
        for (std::size_t k = 0; k < offer->packCount(); ++k)
            if (offer->m_num[k] <= 0 || offer->m_sellValueNum[k] <= 0)
                report.add(sellFile, rec,
                           fmt("pack %zu: %d for %d", k, offer->m_num[k], offer->m_sellValueNum[k]));
    }
}

// Awards are compared with what the missions can yield, cost bands with the levels they must
// cover, and prizes with the pool they are drawn from.
void checkAwardsBandsPrizes(const Tables& t, Report& report) {
    const char* file = MFAwardConfList::kFile;
    int maxStars = 0;
    // Three stars for each gate a mission lists: 10 missions of 10 gates hold 300. An award that
    // asks for exactly 300 is accepted, and one that asks for 301 can never be reached.
    for (const auto& [id, m] : t.missions.all())
        maxStars += 3 * static_cast<int>(m->m_copies.size());
    std::set<int> awardIds;
    for (const auto& a : t.awards.all()) {
        std::string rec = fmt("award %d", a->m_ID);
        // insert tells whether the ID was new, so the second and later awards with the same ID are
        // reported.
        if (!awardIds.insert(a->m_ID).second)
            report.add(file, rec, "duplicate \"ID\": both share one claim flag");
        if (a->m_requilyStar > maxStars)
            report.add(
                file, rec,
                fmt("\"get_num\" %d is beyond the %d stars the missions hold", a->m_requilyStar, maxStars));
        if (!isRewardCode(a->m_awardType, t))
            report.add(file, rec, fmt("\"award_type\" %d is no reward code", a->m_awardType));
        if (a->m_awardNum <= 0) report.add(file, rec, fmt("\"award_num\" %d", a->m_awardNum));
    }

    const char* upFile = MFUpConfList::kFile;
    // Bands are named by position and level range in the report, as these checks use no ID for
    // them.
    for (std::size_t k = 0; k < t.bands.all().size(); ++k) {
        const MFUpConf& b = *t.bands.all()[k];
        std::string rec = fmt("band %zu (%d..%d)", k, b.m_lvMin, b.m_lvMax);
        if (b.m_lvMin > b.m_lvMax) report.add(upFile, rec, "\"up_lvMin\" is above \"up_lvMax\"");
        if (b.m_coastType != 1 && b.m_coastType != 2)
            report.add(upFile, rec, fmt("\"coast_type\" %d", b.m_coastType));
        if (b.m_coastNum <= 0) report.add(upFile, rec, fmt("\"coast_num\" %d", b.m_coastNum));
    }
    // Runs of levels with the same fault are reported once.
    auto coverage = [&](int level) {
        // Capped at 2 because only none, one or several matters. Without the cap, a stretch where
        // two bands overlap and then three would be split into two reports.
        int covering = 0;
        for (const auto& b : t.bands.all())
            covering += b->covers(level);
        return std::min(covering, 2);
    };
    // 5 is also the highest "pinzhi" that checkHeroes accepts.
    const int top = MFHeroConf::levelCap(5);
    // Level 1 is not tested. A run goes on while the next level has the same coverage and is
    // judged at its last level. With no band for 11 to 15, nothing happens until level 15, where
    // 16 differs; "levels 11..15" is reported and the next run starts at 16.
    for (int level = 2, runStart = 2; level <= top; ++level) {
        int c = coverage(level);
        // The test against `top` comes first, so the final run is always closed and judged.
        if (level < top && coverage(level + 1) == c) continue;
        if (c != 1)
            report.add(upFile, fmt("levels %d..%d", runStart, level),
                       c == 0 ? "no band prices these steps" : "bands overlap; the first in the file wins");
        runStart = level + 1;
    }

    const char* prizeFile = MFChoujianConfList::kFile;
    // Sums the weights per pool, so that a pool from which nothing can be drawn is noticed at the
    // end.
    std::map<int, int> poolWeight;
    std::set<int> prizeIds;
    for (const auto& p : t.prizes.all()) {
        std::string rec = fmt("prize %d", p->m_choujianId);
        if (!prizeIds.insert(p->m_choujianId).second) report.add(prizeFile, rec, "duplicate \"choujian_ID\"");
        // The hero pool is stricter than a reward code: a boss figure such as 1020 may be in the
        // hero table and still be refused, because it is not playable.
        if (p->m_awardType == MFChoujianConf::kHeroPool) {
            if (p->m_awardConfId < MFHeroConf::kFirstHero || p->m_awardConfId > MFHeroConf::kLastHero ||
                !t.heroes.getHeroConfByID(p->m_awardConfId))
                report.add(prizeFile, rec, fmt("hero pool prize %d is no playable hero", p->m_awardConfId));
        } else if (p->m_awardType == MFChoujianConf::kItemPool) {
            if (!isRewardCode(p->m_awardConfId, t))
                report.add(prizeFile, rec, fmt("\"award_confId\" %d is no reward code", p->m_awardConfId));
        } else {
            report.add(prizeFile, rec, fmt("\"award_type\" %d is neither pool 1 nor 2", p->m_awardType));
        }
        if (p->m_quanzhong <= 0) report.add(prizeFile, rec, fmt("\"quanzhong\" %d", p->m_quanzhong));
        if (p->m_awardNum <= 0) report.add(prizeFile, rec, fmt("\"award_num\" %d", p->m_awardNum));
        // A negative weight is reported above and adds nothing here. Otherwise 50 and -50 would
        // cancel out and make a pool with a valid prize look empty.
        poolWeight[p->m_awardType] += std::max(0, p->m_quanzhong);
    }
    // Looking up a pool without prizes creates a zero entry, so a pool missing from the file is
    // reported as well.
    for (int pool : {MFChoujianConf::kHeroPool, MFChoujianConf::kItemPool})
        if (poolWeight[pool] <= 0) report.add(prizeFile, fmt("pool %d", pool), "has no prize to draw");
}

// Without a pack the check is left out with a note, which does not count as a problem, so the
// tables can be checked alone.
void checkPictures(const Tables& t, const std::string& res, Report& report) {
    if (res.empty() || !fs::is_directory(res)) {
        report.note(res.empty() ? "no --res given: pictures not checked"
                                : "resource pack " + res + " is absent: pictures not checked");
        return;
    }
    fs::path base = fs::path(res) / "w640";
    // a picture is a file of its own or a frame of an atlas that the pack's index names
    std::set<std::string> inAtlases;
    const fs::path indexFile = base / engine::SpriteFrameCache::kAtlasIndex;
    // The index is optional. If it cannot be read or parsed the set stays empty, and each picture
    // then has to exist as a file.
    if (auto text = engine::FileUtils::readFile(indexFile.string()))
        if (auto index = engine::PropertyList::parse(*text, indexFile.string()))
            for (const auto& [picture, atlas] : index->dict())
                inAtlases.insert(picture);
    // `rel` serves both as a path below w640 and as a key of the index, so it must be spelled as
    // the index spells it, with forward slashes.
    auto need = [&](const std::string& rel, const char* file, const std::string& rec) {
        if (!fs::is_regular_file(base / rel) && !inAtlases.contains(rel))
            report.add(file, rec, "picture " + rel + " is not in the pack");
    };
    for (const auto& [id, item] : t.items.all())
        need("img/" + item->m_imgName + ".png", MFDaojuConfList::kFile, fmt("item %d", id));
    // Covers boss figures as well as playable heroes, since it walks the whole table.
    for (const auto& [id, hero] : t.heroes.all())
        need(fmt("hero/hero_%d.png", id), MFHeroConfList::kFile, fmt("hero %d", id));
    // A mission needs two pictures, both numbered by its ID.
    for (const auto& [id, m] : t.missions.all()) {
        need(fmt("img/mession_%d.png", id), MFMissionConfList::kFile, fmt("mission %d", id));
        need(fmt("img/fight_bg_%d.png", id), MFMissionConfList::kFile, fmt("mission %d", id));
    }
}

// Starts from the fixed list and adds the keys found in the sources, so the result is never
// smaller than that list. Without a source tree the fixed list alone is returned.
std::set<std::string> keysUsedInCode(const std::string& src, Report& report) {
    std::set<std::string> keys(kRequiredTextKeys.begin(), kRequiredTextKeys.end());
    if (src.empty() || !fs::is_directory(src)) {
        report.note("no source tree: only the screens' known keys are checked");
        return keys;
    }
    // Finds calls whose first argument starts with a string literal, even across a line break. A
    // key held in a variable is not seen and has to be in the fixed list. The raw string needs its
    // own delimiter, because the pattern itself contains a parenthesis followed by a quote.
    static const std::regex call(R"re(getStringBykey\s*\(\s*"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The text is kept in a variable because the regex iterator points into it while it runs;
        // a temporary would be gone by then.
        std::string s = text.str();
        // Takes capture group 1, the key without its quotes. The set drops repeats.
        for (std::sregex_iterator it(s.begin(), s.end(), call), end; it != end; ++it)
            keys.insert((*it)[1]);
    }
    return keys;
}

// Each language file goes through two passes: one over the keys that are needed, and one over all
// members for stray percent signs, whether or not a key is used.
void checkLanguages(const std::set<std::string>& keys, Report& report) {
    for (int kind : {1, 2, 3}) {
        const char* file = XYLanguageConfList::textFileForKind(kind);
        auto doc = JsonRead::loadDocument(file);
        // The other passes need an object, so an unusable file gives one line instead of one for
        // each key.
        if (!doc || !doc->isObject()) {
            report.add(file, "-", "missing, unparsable or not an object");
            continue;
        }
        for (const auto& key : keys) {
            const Json::Value& v = (*doc)[key];
            if (!v.isString() || v.asString().empty())
                report.add(file, "key " + key, "missing or not a text");
        }
        for (const auto& key : doc->getMemberNames()) {
            const Json::Value& v = (*doc)[key];
            // Values that are not text are skipped here; for a needed key the first pass has
            // already reported them.
            if (!v.isString()) continue;
            std::string text = v.asString();
            // Percent signs are read in pairs from the left, and both signs of a pair are stepped
            // over. "100%%" passes, while "50%", "%d" and "%%%" are reported.
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] != '%') continue;
                if (i + 1 < text.size() && text[i + 1] == '%') {
                    ++i;
                    continue;
                }
                report.add(file, "key " + key, "a lone \"%\": write a percent sign as \"%%\"");
                // One line per text is enough, however many lone signs it holds.
                break;
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string root = ".", res, src;
    // Options come in pairs of name and value, so the loop moves two at a time.
    for (int i = 1; i < argc; i += 2) {
        std::string opt = argv[i];
        // An empty name matches no option and falls through to the usage text, which keeps argv[i
        // + 1] from being read past the last argument.
        if (i + 1 == argc) // an option without its value
            opt.clear();
        if (opt == "--root")
            root = argv[i + 1];
        else if (opt == "--res")
            res = argv[i + 1];
        else if (opt == "--src")
            src = argv[i + 1];
        else {
            std::fprintf(stderr,
                         "usage: conflint --root <dir holding conf/> [--res <pack>] [--src <Classes>]\n");
            return 2;
        }
    }
    // Has to come before any table is loaded, because the table files are named relative to this
    // root.
    engine::FileUtils::instance().setResourceRoot(root);

    Report report;
    Tables tables;
    // The checks read these tables, so loading comes first. Problems met while reading are
    // therefore printed ahead of those the checks find.
    loadTables(tables, report);
    checkGates(tables, report);
    checkMissions(tables, report);
    checkHeroes(tables, report);
    checkItemsAndOffers(tables, report);
    checkAwardsBandsPrizes(tables, report);
    checkPictures(tables, res, report);
    // The keys are gathered before the call, so a note about a missing source tree is printed
    // ahead of the language problems.
    checkLanguages(keysUsedInCode(src, report), report);

    std::printf("%d problem%s in %s/conf\n", report.count(), report.count() == 1 ? "" : "s", root.c_str());
    // A summary is printed in either case; the status lets a script stop on any problem.
    return report.count() == 0 ? 0 : 1;
}
