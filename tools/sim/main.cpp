// The designers' balancing tool: plays gates headless on the game's own models with a bot at a
// person's pace, single gates at chosen hero levels or a whole campaign from a fresh save, and
// writes the figures (CSV, JSON lines), a report and plots; also compares two conf/ trees and
// turns any play into an input script the game replays.
#include "Campaign.h"
#include "ConfDiff.h"
#include "Hero.h"
#include "Options.h"
#include "Plots.h"
#include "Replay.h"
#include "Report.h"
#include "Runner.h"

#include "data/MFGateConf.h"
#include "data/MFGateConfList.h"
#include "data/MFHeroConf.h"
#include "data/MFMissionConf.h"
#include "data/MFMissionConfList.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"

#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

// A saved store of the run's own, so the player's saved game is never read or written.
class ScratchStore {
  public:
    // mkdtemp replaces the X characters in pattern with the name it created. If it fails, m_dir
    // stays empty, the default directory is not changed and ok() returns false, which main checks
    // before going on.
    ScratchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarrowind-sim-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_dir = pattern;
        if (!m_dir.empty()) engine::KeyValueStore::setDefaultDirectory(m_dir);
    }
    // The store is closed first, since its file lies in the directory that is then deleted.
    ~ScratchStore() {
        engine::KeyValueStore::instance().close();
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
    }
    // A copy would delete the same directory a second time, perhaps while the other object still
    // needs it.
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;
    bool ok() const { return !m_dir.empty(); }

  private:
    std::string m_dir;
};

// Every mission gate in mission order, then the sea in page order.
std::vector<const MFGateConf*> campaignGates() {
    // The pointers are borrowed from the conf lists, which own the gates. The order matters,
    // because runCampaign receives the gates in it. Mission ids without a conf are passed over
    // silently.
    std::vector<const MFGateConf*> gates;
    for (const auto& [id, mission] : MFMissionConfList::getInstance()->all())
        for (int gate : mission->m_copies)
            if (const MFGateConf* conf = MFGateConfList::getCopyConfByID(gate)) gates.push_back(conf);
    for (const auto& [id, gate] : MFGateConfList::getInstance()->all())
        if (gate->m_gateType == MFGateConf::kAdventureGate) gates.push_back(gate.get());
    return gates;
}

// Keeps the order given in the options, and a gate listed twice stays twice. An unknown id costs
// only that gate, not the run, so the result may be shorter than the list or empty.
std::vector<const MFGateConf*> listedGates(const sim::Options& options) {
    std::vector<const MFGateConf*> gates;
    for (int id : options.gates) {
        if (const MFGateConf* gate = MFGateConfList::getCopyConfByID(id))
            gates.push_back(gate);
        else // beside the figures, not in them, so stdout stays one document
            std::fprintf(options.json ? stderr : stdout, "gate %d: no such gate in %s/conf, skipped\n", id,
                         options.res.c_str());
    }
    return gates;
}

// JSON carries the win rate and its interval as fractions from 0 to 1, while the text lines show
// them as percentages: 0.5 in one is 50% in the other. Life is a percentage in both.
void printRows(const std::vector<sim::GateRow>& rows, bool json) {
    Json::Value all(Json::arrayValue);
    for (const sim::GateRow& row : rows) {
        const sim::GateFigures& f = row.figures;
        const sim::Interval i = f.interval();
        if (json) {
            Json::Value r;
            r["gate"] = f.gate;
            r["level"] = f.level;
            r["plays"] = f.plays;
            r["wins"] = f.wins;
            r["winRate"] = f.winRate();
            r["winLow"] = i.low;
            r["winHigh"] = i.high;
            r["moves"] = f.moves;
            r["seconds"] = f.seconds;
            r["lifePercent"] = f.life;
            all.append(r);
        } else {
            std::printf(
                "gate %d: win %3.0f%% (%3.0f-%3.0f)  level %3d  moves %6.1f  fight %6.1f s  life %5.1f%%  "
                "stars %d/%d/%d\n",
                f.gate, f.winRate() * 100, i.low * 100, i.high * 100, f.level, f.moves, f.seconds, f.life,
                f.stars[0], f.stars[1], f.stars[2]);
        }
    }
    // The array is printed once, after the loop, so stdout holds a single JSON document. With no
    // rows it is an empty array.
    if (json) std::cout << all << '\n';
}

// The entries of plays and levels run in parallel: levels[i] is the hero level play i was fought
// at. A sweep passes no stops, so it gets no campaign table or plot.
void writeOut(const sim::Options& options, const std::vector<sim::GateRow>& rows,
              const std::vector<sim::CampaignRow>& stops, const std::vector<sim::PlayResult>& plays,
              const std::vector<int>& levels) {
    if (options.out.empty()) return;
    std::filesystem::create_directories(options.out);
    const std::string dir = options.out + "/";
    sim::writeGatesCsv(dir + "gates.csv", rows);
    sim::writePlaysJsonl(dir + "plays.jsonl", plays, levels);
    // The pace is cut to four characters because to_string prints six decimals: 0.350000 becomes
    // 0.35.
    std::string title = "Balance: bot " + options.play.bot + ", pace " +
                        std::to_string(options.play.pace).substr(0, 4) + " s, " +
                        std::to_string(options.plays) + " plays a gate, seed " + std::to_string(options.seed);
    if (!options.campaign.empty()) title += ", campaign " + options.campaign;
    sim::writeReport(dir + "report.md", title, rows, stops);
    sim::plotWinRates(dir + "winrate.png", rows);
    if (options.levels.size() > 1) sim::plotHeatMap(dir + "heatmap.png", rows);
    if (!stops.empty()) {
        sim::writeCampaignCsv(dir + "campaign.csv", stops);
        sim::plotCampaign(dir + "campaign.png", stops);
    }
    // Comes after the last plot, on the one path that can have drawn any.
    sim::releaseFonts();
}

// Each level is a full pass: set the hero, build the jobs, run them, cut the results into rows.
// Rows are therefore grouped by level, then by gate. If a level is refused the sweep returns 2 at
// once, and nothing is printed or written for the levels already played.
int sweep(const sim::Options& options) {
    const std::vector<const MFGateConf*> gates = listedGates(options);
    const std::vector<int> levels = options.levels.empty() ? std::vector<int>{1} : options.levels;
    std::vector<sim::GateRow> rows;
    std::vector<sim::PlayResult> plays;
    std::vector<int> playLevels;
    for (int level : levels) {
        std::string error;
        if (!sim::chooseHero({.id = options.hero, .quality = options.quality, .level = level}, error)) {
            std::fprintf(stderr, "sim: %s\n", error.c_str());
            return 2;
        }
        std::vector<sim::Job> jobs;
        for (const MFGateConf* gate : gates) {
            // fightersOf is given only the gate, so the hero has to be chosen before this call.
            // The fighters are built once per gate and copied into each of its jobs.
            const battle::FightSetup fighters = sim::fightersOf(*gate);
            // Play i uses the base seed plus i on each gate and level, so rows are compared over
            // the same seeds: base 100 with 3 plays gives 100, 101 and 102.
            for (int i = 0; i < options.plays; ++i)
                jobs.push_back({gate, fighters, options.play, options.seed + static_cast<uint64_t>(i)});
        }
        const int workers = options.jobs ? options.jobs : sim::coresAvailable();
        const std::vector<sim::PlayResult> results = sim::runJobs(jobs, workers, !options.quiet);
        for (size_t g = 0; g < gates.size(); ++g) {
            // Works because runJobs keeps job order and each gate has exactly options.plays jobs
            // in a row. With 50 plays, the gate at index 2 owns results 100 to 149.
            const auto first = results.begin() + static_cast<long>(g) * options.plays;
            const std::vector<sim::PlayResult> mine(first, first + options.plays);
            rows.push_back({sim::summarise(gates[g]->m_ID, level, mine),
                            sim::feasibilityOf(*gates[g], jobs[g * options.plays].fighters.hero.attack),
                            gates[g]});
        }
        // Both lists grow by the same amount, which keeps each play matched with its level.
        plays.insert(plays.end(), results.begin(), results.end());
        playLevels.insert(playLevels.end(), results.size(), level);
    }
    printRows(rows, options.json);
    writeOut(options, rows, {}, plays, playLevels);
    return 0;
}

// The hero a campaign or a replay starts with: the first listed level; a refusal is printed.
bool chooseFirstHero(const sim::Options& options) {
    std::string error;
    if (sim::chooseHero({.id = options.hero,
                         .quality = options.quality,
                         .level = options.levels.empty() ? 1 : options.levels.front()},
                        error))
        return true;
    std::fprintf(stderr, "sim: %s\n", error.c_str());
    return false;
}

// Gates named in the options replace the whole campaign and are met in the order listed. A job
// count of 0 means one worker for each core this process may use.
int campaign(const sim::Options& options) {
    if (!chooseFirstHero(options)) return 2;
    const std::vector<const MFGateConf*> gates =
        options.gates.empty() ? campaignGates() : listedGates(options);
    const sim::CampaignRun run =
        sim::runCampaign(gates, {.profile = options.campaign,
                                 .play = options.play,
                                 .plays = options.plays,
                                 .seed = options.seed,
                                 .workers = options.jobs ? options.jobs : sim::coresAvailable(),
                                 .progress = !options.quiet});
    printRows(run.gates, options.json);
    writeOut(options, run.gates, run.stops, run.plays, run.levels);
    return 0;
}

// The store a replay's hero is saved in: a new one at --save for the game to start from, or the
// scratch store when the hero is the one a fresh save has (hero 1000 at level 1, its own quality).
bool openReplayStore(const sim::Options& options) {
    const bool freshHero = options.hero == MFHeroConf::kFirstHero && options.quality == 0 &&
                           (options.levels.empty() || options.levels.front() == 1);
    if (options.save.empty()) {
        if (freshHero) return true;
        std::fprintf(stderr, "sim: give --save NEW_DIR: the game must start with this hero from a save\n");
        return false;
    }
    const std::filesystem::path file = std::filesystem::path(options.save) / engine::KeyValueStore::kFileName;
    std::error_code error;
    // The error code overload does not throw. A folder that could not be made is caught by the
    // is_directory test that follows, so one message covers both cases.
    std::filesystem::create_directories(options.save, error);
    // Never over a save that exists: it may be a player's.
    if (!std::filesystem::is_directory(options.save, error) || std::filesystem::exists(file, error)) {
        std::fprintf(stderr, "sim: %s must be a new or empty folder\n", options.save.c_str());
        return false;
    }
    if (!engine::KeyValueStore::instance().open(file.string())) {
        std::fprintf(stderr, "sim: cannot open a saved store in %s\n", options.save.c_str());
        return false;
    }
    return true;
}

int replay(const sim::Options& options) {
    // The order counts: the store is opened first so that the chosen hero is saved in it, and a
    // refused store stops the replay before any hero is chosen.
    if (!openReplayStore(options) || !chooseFirstHero(options)) return 2;
    const MFGateConf* gate = MFGateConfList::getCopyConfByID(options.replayGate);
    if (!gate) {
        std::fprintf(stderr, "sim: no gate %d in %s/conf\n", options.replayGate, options.res.c_str());
        return 2;
    }
    sim::PlaySettings settings = options.play;
    settings.openingFrames = sim::guideTapFrame();
    // The game's animations may end a frame or two after the model's board rests.
    settings.restFrames = 6;
    // Held for the whole function, so the file stays open while the play writes its trace and
    // closes on each return. fclose is not called when no trace was asked for, as the pointer is
    // then null.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace{nullptr, &std::fclose};
    if (!options.trace.empty()) {
        trace.reset(std::fopen(options.trace.c_str(), "w"));
        if (!trace) {
            std::fprintf(stderr, "sim: cannot write the trace %s\n", options.trace.c_str());
            return 2;
        }
        settings.trace = battle::TraceWriter(trace.get());
    }
    const sim::PlayResult play = sim::playGate(*gate, sim::fightersOf(*gate), settings, options.replaySeed);
    engine::KeyValueStore::instance().flush();
    sim::writeInputScript(*gate, play, options, std::cout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<sim::Options> options = sim::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "sim: %s\n%s", error.c_str(), sim::kUsage);
        return 2;
    }
    if (!options->diff.empty()) {
        // A negative count means the comparison failed. Finding differences is not an error, so
        // the exit code is 0 whatever the count.
        const int changes = sim::diffConf(options->diff[0], options->diff[1], std::cout);
        if (changes < 0) return 2;
        std::printf("%d differences\n", changes);
        return 0;
    }
    // The board notes every special it could not place; a sweep of many plays would drown in them.
    engine::setLogLevel(engine::LogLevel::Warning);
    // Stands before the runs and lives until main returns, so the directory is there for the whole
    // run and goes afterwards. Comparing two conf trees has already returned by now and needs no
    // store.
    ScratchStore store;
    if (!store.ok()) {
        std::fprintf(stderr, "sim: no temporary directory for the saved store\n");
        return 1;
    }
    engine::FileUtils::instance().setResourceRoot(options->res);
    engine::FileUtils::instance().setSearchPaths({"w640"});
    // A gate id of 0 means no replay was asked for. If both a replay and a campaign are given, the
    // replay wins; the sweep is what remains.
    if (options->replayGate) return replay(*options);
    if (!options->campaign.empty()) return campaign(*options);
    return sweep(*options);
}
