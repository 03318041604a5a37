// Balancing simulator: plays gates headless with the board and fight models and prints, per
// gate, how an autoplaying hero fares over a number of seeded runs.
#include "battle/GateBoard.h"
#include "battle/GateEnd.h"
#include "battle/fight/FightSetup.h"
#include "battle/model/AutoPlayer.h"
#include "data/MFGateConfList.h"
#include "shell/MFUtils.h"

#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"

#include <json/json.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct Options {
    std::string res;
    int firstGate = 0;
    int lastGate = 0;
    int runs = 0;
    uint64_t seed = 0;
    std::optional<int> heroLevel;
    bool json = false;
};

struct GateSummary {
    int gate = 0;
    double winRate = 0;
    double moves = 0;
    double seconds = 0;
    double lifePercent = 0;
    double stars = 0;
};

template <typename T> std::optional<T> number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "101-110" or "101".
bool parseGates(std::string_view text, Options& options) {
    const size_t dash = text.find('-');
    const auto first = number<int>(text.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : number<int>(text.substr(dash + 1));
    if (!first || !last || *first > *last) return false;
    options.firstGate = *first;
    options.lastGate = *last;
    return true;
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    bool gates = false, runs = false, seed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view opt = argv[i];
        if (opt == "--json") {
            options.json = true;
            continue;
        }
        if (i + 1 == argc) return std::nullopt; // an option without its value
        const std::string_view value = argv[++i];
        if (opt == "--res") {
            options.res = value;
        } else if (opt == "--gates") {
            if (!parseGates(value, options)) return std::nullopt;
            gates = true;
        } else if (opt == "--runs") {
            const auto n = number<int>(value);
            if (!n || *n < 1) return std::nullopt;
            options.runs = *n;
            runs = true;
        } else if (opt == "--seed") {
            const auto s = number<uint64_t>(value);
            if (!s) return std::nullopt;
            options.seed = *s;
            seed = true;
        } else if (opt == "--hero-level") {
            const auto level = number<int>(value);
            if (!level || *level < 1) return std::nullopt;
            options.heroLevel = *level;
        } else {
            return std::nullopt;
        }
    }
    if (options.res.empty() || !gates || !runs || !seed) return std::nullopt;
    return options;
}

GateSummary simulate(const MFGateConf& gate, const Options& options) {
    const battle::AutoPlayer player(battle::boardLayoutOf(gate), battle::battleRulesOf(gate),
                                    battle::fightSetupOf(gate));
    GateSummary summary{.gate = gate.m_ID};
    for (int run = 0; run < options.runs; ++run) {
        const battle::AutoPlayResult result = player.play(options.seed + static_cast<uint64_t>(run));
        const bool won = result.won;
        summary.winRate += won ? 1 : 0;
        summary.moves += result.moves;
        summary.seconds += result.seconds;
        // The last blow may take the life below 0; what remains is then nothing.
        summary.lifePercent +=
            battle::FightModel::lifePercent(std::max(result.heroLife, 0), result.heroMaxLife);
        summary.stars += won ? battle::starsForLife(result.heroLife, result.heroMaxLife) : 0;
    }
    for (double* mean :
         {&summary.winRate, &summary.moves, &summary.seconds, &summary.lifePercent, &summary.stars})
        *mean /= options.runs;
    return summary;
}

// A saved store of the run's own, so the player's saved game is never read or written.
class ScratchStore {
  public:
    ScratchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarrowind-sim-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_dir = pattern;
        if (!m_dir.empty()) engine::KeyValueStore::setDefaultDirectory(m_dir);
    }
    ~ScratchStore() {
        engine::KeyValueStore::instance().close();
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;
    bool ok() const { return !m_dir.empty(); }

  private:
    std::string m_dir;
};

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: sim --res DIR --gates FIRST[-LAST] --runs N --seed S "
                             "[--hero-level L] [--json]\n");
        return 2;
    }
    ScratchStore store;
    if (!store.ok()) {
        std::fprintf(stderr, "sim: no temporary directory for the saved store\n");
        return 1;
    }
    engine::FileUtils::instance().setResourceRoot(options->res);
    engine::FileUtils::instance().setSearchPaths({"w640"});
    if (options->heroLevel) MFUtils::setHeroLv(MFUtils::getFightHero(), *options->heroLevel);

    Json::Value all(Json::arrayValue);
    for (int id = options->firstGate; id <= options->lastGate; ++id) {
        const MFGateConf* gate = MFGateConfList::getCopyConfByID(id);
        if (!gate) {
            // Beside the JSON, not in it, so the JSON stays one document.
            std::fprintf(options->json ? stderr : stdout, "gate %d: no such gate in %s/conf, skipped\n", id,
                         options->res.c_str());
            continue;
        }
        const GateSummary s = simulate(*gate, *options);
        if (options->json) {
            Json::Value row;
            row["gate"] = s.gate;
            row["winRate"] = s.winRate;
            row["moves"] = s.moves;
            row["seconds"] = s.seconds;
            row["lifePercent"] = s.lifePercent;
            row["stars"] = s.stars;
            all.append(row);
        } else {
            std::printf("gate %d: win %3.0f%%  moves %6.1f  fight %6.1f s  life %5.1f%%  stars %.2f\n",
                        s.gate, s.winRate * 100, s.moves, s.seconds, s.lifePercent, s.stars);
        }
    }
    if (options->json) std::cout << all << '\n';
    return 0;
}
