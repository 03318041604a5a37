/*
 * Turns the figures of simulated gates into judgements and files. feasibilityOf estimates from a
 * gate's data how its goals compare with the boss's life; flagsOf compares win rates between
 * neighbouring gates and between levels. The CSV and JSON lines writers put out rows as they come,
 * while writeReport calls flagsOf itself and lays rows, flags and campaign out as Markdown. The
 * order of the rows carries meaning: flagsOf takes its neighbours from it, and writeReport starts
 * a new section where the group changes.
 */
#include "Report.h"

#include "data/MFGateConf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

namespace sim {

namespace {

// Rough tile counts a goal-aware player needs, measured on the default board: a goal tile
// comes once in `kinds` removals and the bot favours it, an ice cell needs a removal on it, a
// chest sinks a row for about two removals below it, an insect needs removals beside it.
constexpr double kGoalShare = 0.6;
constexpr double kTilesPerIce = 3;
constexpr double kTilesPerChest = 16;
constexpr double kTilesPerInsectLife = 3;

// A row without gate data counts as not sea, so flagsOf holds it to the stricter limit.
bool isSea(const MFGateConf* gate) {
    return gate && gate->m_gateType == MFGateConf::kAdventureGate;
}

// The report's group of a gate: its mission, or its sea decade (page).
std::string groupOf(const GateRow& row) {
    if (!row.gate) return "gates";
    if (isSea(row.gate)) {
        // Decades start at 40001, so 40010 still belongs to the first, and 40015 gives 14 / 10 = 1
        // and "sea 40011-40020".
        const int decade = (row.gate->m_ID - 40001) / 10;
        return "sea " + std::to_string(40001 + decade * 10) + "-" + std::to_string(40010 + decade * 10);
    }
    return "mission " + std::to_string(row.gate->m_belongMissionId);
}

// On a tie the reason that comes first by name wins, since a later one must be strictly greater.
// Without losses the result is empty, and so is its CSV field.
std::string mainLoss(const GateFigures& f) {
    std::string best;
    int most = 0;
    for (const auto& [reason, n] : f.losses)
        if (n > most) most = n, best = reason;
    return best;
}

// "heroFell 12, goalsLeft 3": every reason with its count, most first.
std::string lossCounts(const std::map<std::string, int>& losses) {
    std::vector<std::pair<std::string, int>> sorted(losses.begin(), losses.end());
    // Stable, so reasons with equal counts stay in the map's name order and the text is the same
    // from run to run.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text;
    for (const auto& [reason, n] : sorted)
        text += (text.empty() ? "" : ", ") + reason + " " + std::to_string(n);
    return text;
}

// A rate from 0 to 1 as a percentage with one decimal: 0.4567 becomes 457 tenths, then 45.7.
double percent(double rate) {
    return std::round(rate * 1000) / 10;
}

} // namespace

Feasibility feasibilityOf(const MFGateConf& gate, int heroAttack) {
    Feasibility f;
    // Counts one tile as one hit of `heroAttack`: a boss with 500 life facing an attack of 20
    // falls after 25 tiles. An attack of zero or less gives 0 instead of a division by zero.
    f.tilesBeforeBossFalls = heroAttack > 0 ? static_cast<double>(gate.m_bossLife) / heroAttack : 0;
    const int kinds = std::clamp(gate.m_change, 3, 6);
    double tiles = 0, chests = 0;
    // Kinds and amounts are parallel lists; a longer one is read only as far as the shorter goes.
    const size_t n = std::min(gate.m_getIndex.size(), gate.m_getNum.size());
    for (size_t i = 0; i < n; ++i) {
        // Chests are tested first and summed apart from the tile kinds 0 to 5; other kinds add
        // nothing. Ten tiles of one kind on a board of five kinds cost 10 * 5 * 0.6 = 30 removals.
        if (gate.m_getIndex[i] == MFGateConf::kChestKind)
            chests += gate.m_getNum[i] * kTilesPerChest;
        else if (gate.m_getIndex[i] >= 0 && gate.m_getIndex[i] < 6)
            tiles += gate.m_getNum[i] * kinds * kGoalShare;
    }
    const double ice = std::count(gate.m_fillB.begin(), gate.m_fillB.end(), 1) * kTilesPerIce;
    const double insect = gate.m_insertId != 0 ? std::max(gate.m_insertLife, 0) * kTilesPerInsectLife : 0;
    // The largest need decides, not the sum, so the goals are taken to advance side by side. With
    // 30 for tiles, 32 for two chests and 15 for five ice cells the result is 32.
    f.tilesForGoals = std::max({tiles, chests, ice, insect});
    return f;
}

// Works in two passes: along the gates of each line, then across the levels of each gate. The
// first takes the rows as they stand, so they must come in gate order for neighbours to mean
// anything.
std::vector<Flag> flagsOf(const std::vector<GateRow>& rows) {
    std::vector<Flag> flags;
    // Neighbours are the gates before and after at the same level in a sweep of levels; in a
    // campaign (each gate once, at the level the player has there) simply the gates in order.
    std::map<int, int> seen;
    for (const GateRow& row : rows)
        ++seen[row.figures.gate];
    // One gate with two rows is enough to make the whole set a sweep.
    const bool sweep = std::any_of(seen.begin(), seen.end(), [](const auto& g) { return g.second > 1; });
    std::map<int, std::vector<const GateRow*>> byLevel;
    for (const GateRow& row : rows)
        byLevel[sweep ? row.figures.level : 0].push_back(&row);
    for (const auto& [key, line] : byLevel) {
        for (size_t i = 0; i < line.size(); ++i) {
            const GateRow& row = *line[i];
            const double rate = row.figures.winRate() * 100;
            const bool sea = isSea(row.gate);
            // writeReport cuts a flag's text at " (level", so this wording and that search must
            // change together.
            const std::string at = " (level " + std::to_string(row.figures.level) + ")";
            // The limit is 25 % for sea gates and 35 % for the others. The figure in the text is
            // cut, not rounded: 34.9 reads as 34.
            if (rate < (sea ? 25 : 35))
                flags.push_back(
                    {row.figures.gate, "low: " + std::to_string(static_cast<int>(rate)) + " %" + at});
            // The first and last gate of a line have no pair of neighbours and are skipped, and so
            // is a gate next to one of the other type, since sea gates are held to a different
            // limit.
            if (i > 0 && i + 1 < line.size() && isSea(line[i - 1]->gate) == sea &&
                isSea(line[i + 1]->gate) == sea) {
                const double before = line[i - 1]->figures.winRate() * 100,
                             after = line[i + 1]->figures.winRate() * 100;
                // A wall lies at least 40 points below both sides: 40 between 80 and 90. A dip is
                // measured against their mean: 50 between 80 and 60 is under 70 - 15. A gate gets
                // one of the two at most.
                if (rate <= before - 40 && rate <= after - 40)
                    flags.push_back({row.figures.gate, "wall" + at});
                else if (rate < (before + after) / 2 - 15)
                    flags.push_back({row.figures.gate, "dip: more than 15 points below its neighbours" + at});
            }
            if (row.feasibility.levelsCannotHelp())
                flags.push_back({row.figures.gate, "boss falls before the goals" + at});
            const bool firstMission = row.gate && !sea && row.gate->m_belongMissionId == 1;
            // Looks at this gate and the two before it, so `i >= 2` also keeps the range inside
            // the line. In a longer run each gate from the third on is flagged: five easy gates in
            // a row give three flags.
            if (!firstMission && i >= 2 &&
                std::all_of(line.begin() + static_cast<long>(i) - 2, line.begin() + static_cast<long>(i) + 1,
                            [](const GateRow* r) { return r->figures.winRate() >= 0.95; }))
                flags.push_back({row.figures.gate, "dead easy: third gate in a row at 95 % or more" + at});
        }
    }
    // A trap: at a higher level the same gate wins more than 5 points less than at a lower one.
    std::map<int, std::vector<const GateRow*>> byGate;
    for (const GateRow& row : rows)
        byGate[row.figures.gate].push_back(&row);
    for (auto& [gate, levels] : byGate) {
        std::sort(levels.begin(), levels.end(),
                  [](const GateRow* a, const GateRow* b) { return a->figures.level < b->figures.level; });
        // The -1 means no level has been looked at yet, so the lowest level cannot be a trap.
        double best = -1;
        int bestLevel = 0;
        // Compares with the best rate so far, not with the level just before. With 50, 70 and 60 %
        // at levels 20, 30 and 40, level 40 is flagged as 10 points less than level 30. The loop
        // stops there, so a gate has one trap flag at most.
        for (const GateRow* row : levels) {
            const double rate = row->figures.winRate() * 100;
            if (best >= 0 && rate < best - 5) {
                flags.push_back({gate, "trap: level " + std::to_string(row->figures.level) + " wins " +
                                           std::to_string(static_cast<int>(best - rate)) +
                                           " points less than level " + std::to_string(bestLevel)});
                break;
            }
            if (rate > best) best = rate, bestLevel = row->figures.level;
        }
    }
    // Stable, so the flags of one gate keep the order they were found in, with the trap last.
    std::stable_sort(flags.begin(), flags.end(),
                     [](const Flag& a, const Flag& b) { return a.gate < b.gate; });
    return flags;
}

// One line per row. The win rate and its bounds are fractions from 0 to 1 here, unlike the
// percentages in the report.
void writeGatesCsv(const std::string& path, const std::vector<GateRow>& rows) {
    std::ofstream out(path);
    out << "gate,level,plays,wins,win_rate,win_low,win_high,moves,seconds,life,stars1,stars2,stars3,main_"
           "loss,"
           "feasibility,goal_seconds,goal_attacks_p90";
    // The loss columns follow kLossReasons here and in the rows below, which keeps header and
    // values in step. A new reason in that list adds its column to both.
    for (const char* reason : kLossReasons)
        out << ",lost_" << reason;
    out << '\n';
    char line[512];
    for (const GateRow& row : rows) {
        const GateFigures& f = row.figures;
        const Interval i = f.interval();
        std::snprintf(line, sizeof line,
                      "%d,%d,%d,%d,%.4f,%.4f,%.4f,%.2f,%.2f,%.1f,%d,%d,%d,%s,%.2f,%.2f,%.1f", f.gate, f.level,
                      f.plays, f.wins, f.winRate(), i.low, i.high, f.moves, f.seconds, f.life, f.stars[0],
                      f.stars[1], f.stars[2], mainLoss(f).c_str(), row.feasibility.ratio(), f.goalSeconds,
                      f.goalAttacks);
        out << line;
        for (const char* reason : kLossReasons) {
            // The map holds just the reasons that occurred, so a missing one is written as 0 to
            // keep the columns aligned.
            const auto n = f.losses.find(reason);
            out << ',' << (n == f.losses.end() ? 0 : n->second);
        }
        out << '\n';
    }
}

// `levels` runs parallel to `plays`: entry i is the level of play i. Where it is shorter, the
// level is written as 0. Every play becomes one JSON object on its own line.
void writePlaysJsonl(const std::string& path, const std::vector<PlayResult>& plays,
                     const std::vector<int>& levels) {
    std::ofstream out(path);
    char line[512];
    for (size_t i = 0; i < plays.size(); ++i) {
        const PlayResult& p = plays[i];
        std::snprintf(
            line, sizeof line,
            "{\"gate\":%d,\"level\":%d,\"seed\":%llu,\"won\":%s,\"reason\":\"%s\",\"moves\":%d,"
            "\"seconds\":%.2f,\"life\":%d,\"maxLife\":%d,\"bossLife\":%d,\"stars\":%d,\"goalsLeft\":%d,"
            "\"iceLeft\":%d,\"potions\":%d}\n",
            p.gate, i < levels.size() ? levels[i] : 0, static_cast<unsigned long long>(p.seed),
            p.won ? "true" : "false", reasonName(p).c_str(), p.moves, p.seconds, p.heroLife, p.heroMaxLife,
            p.bossLife, p.stars, p.goalsLeft, p.iceLeft, p.potions);
        out << line;
    }
}

// The values are streamed in the order of the header's names, so a new column has to go in the
// same place in both. `cleared` is written as 1 or 0 and the time played in whole seconds.
void writeCampaignCsv(const std::string& path, const std::vector<CampaignRow>& rows) {
    std::ofstream out(path);
    out << "gate,hero,quality,level,bailey,diamonds,attempts,replays,cleared,stars,upgrades,recruits,draws,"
           "bailey_earned,diamonds_earned,waited_s,power,potions,played_s\n";
    for (const CampaignRow& r : rows)
        out << r.gate << ',' << r.hero << ',' << r.quality << ',' << r.level << ',' << r.bailey << ','
            << r.diamonds << ',' << r.attempts << ',' << r.replays << ',' << (r.cleared ? 1 : 0) << ','
            << r.stars << ',' << r.upgrades << ',' << r.recruits << ',' << r.draws << ',' << r.baileyEarned
            << ',' << r.diamondsEarned << ',' << r.waited << ',' << r.power << ',' << r.potions << ','
            << std::round(r.playedSeconds) << '\n';
}

void writeReport(const std::string& path, const std::string& title, const std::vector<GateRow>& rows,
                 const std::vector<CampaignRow>& campaign) {
    std::ofstream out(path);
    out << "# " << title << "\n\n";
    const std::vector<Flag> flags = flagsOf(rows);
    std::map<int, const CampaignRow*> stops;
    for (const CampaignRow& r : campaign)
        stops[r.gate] = &r;
    std::string group;
    for (const GateRow& row : rows) {
        // A heading and a fresh table start wherever the group differs from the row before, so
        // rows of one group must stand together or its heading comes twice.
        if (groupOf(row) != group) {
            group = groupOf(row);
            double sum = 0;
            int n = 0;
            std::map<std::string, int> losses;
            // The summary stands above the table, so the group's rows are gathered from the whole
            // list before the first is printed.
            for (const GateRow& r : rows)
                if (groupOf(r) == group) {
                    // Each row weighs the same whatever its number of plays: 100 % over 10 plays
                    // and 50 % over 1000 give a mean of 75 %.
                    sum += r.figures.winRate(), ++n;
                    for (const auto& [reason, count] : r.figures.losses)
                        losses[reason] += count;
                }
            out << "\n## " << group << " (mean " << percent(n ? sum / n : 0) << " %)\n\n";
            out << "Losses: " << (losses.empty() ? "none" : lossCounts(losses)) << ".\n\n";
            out << "| gate | level | plays | win % | 95 % | moves | s | stars 1/2/3 | losses | boss/goals | "
                   "flags |\n";
            out << "|---|---|---|---|---|---|---|---|---|---|---|\n";
        }
        const GateFigures& f = row.figures;
        const Interval i = f.interval();
        // The level has its own column, so the suffix is cut off the flags. Trap flags have no "
        // (level" in them; find then gives npos and substr keeps the whole text.
        std::string marks;
        for (const Flag& flag : flags)
            if (flag.gate == f.gate &&
                flag.what.find("level " + std::to_string(f.level)) != std::string::npos)
                marks += (marks.empty() ? "" : "; ") + flag.what.substr(0, flag.what.find(" (level"));
        // Multiplying, rounding and dividing keeps a fixed number of decimals: 12.34 moves become
        // 123 tenths, then 12.3. The ratio keeps two in the same way.
        out << "| " << f.gate << " | " << f.level << " | " << f.plays << " | " << percent(f.winRate())
            << " | " << percent(i.low) << "–" << percent(i.high) << " | " << std::round(f.moves * 10) / 10
            << " | " << std::round(f.seconds) << " | " << f.stars[0] << "/" << f.stars[1] << "/" << f.stars[2]
            << " | " << lossCounts(f.losses) << " | " << std::round(row.feasibility.ratio() * 100) / 100
            << " | " << marks << " |\n";
    }
    out << "\n## Flags\n\n";
    if (flags.empty()) out << "None.\n";
    for (const Flag& flag : flags)
        out << "- " << flag.gate << ": " << flag.what << "\n";
    // A run without a campaign ends here, which also guarantees that `campaign.back()` below has a
    // row to read.
    if (campaign.empty()) return;
    out << "\n## Campaign\n\n| gate | hero | quality | level | bailey | diamonds | attempts | replays | "
           "cleared | upgrades | recruits | draws | power | waited s "
           "|\n|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const CampaignRow& r : campaign)
        out << "| " << r.gate << " | " << r.hero << " | " << r.quality << " | " << r.level << " | "
            << r.bailey << " | " << r.diamonds << " | " << r.attempts << " | " << r.replays << " | "
            << (r.cleared ? "yes" : "no") << " | " << r.upgrades << " | " << r.recruits << " | " << r.draws
            << " | " << r.power << " | " << r.waited << " |\n";
    int baileyEarned = 0, diamondsEarned = 0;
    double waited = 0;
    for (const CampaignRow& r : campaign)
        baileyEarned += r.baileyEarned, diamondsEarned += r.diamondsEarned, waited += r.waited;
    out << "\nEarned over the campaign: " << baileyEarned << " bailey, " << diamondsEarned << " diamonds.\n";
    // The time played is taken from the last row as a running total, while the waiting is recorded
    // per gate and summed above. Both go from seconds to whole minutes.
    out << "Time played: " << std::round(campaign.back().playedSeconds / 60) << " min, of which "
        << std::round(waited / 60) << " min waiting for power.\n";
}

} // namespace sim
