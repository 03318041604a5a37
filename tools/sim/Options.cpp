/*
 * Turns the command line into an Options value, or into nothing plus an error text. A single pass
 * reads the arguments, checking each value on its own as it comes; the rules between options are
 * checked after the loop, once all are known. Numbers go through strict helpers that refuse
 * leftover text, and lists of gates and levels share parseList. An option given twice keeps its
 * last value.
 */
#include "Options.h"

#include <charconv>
#include <string_view>

namespace sim {

const char* const kUsage =
    "usage: sim --res DIR (--gates LIST | --campaign PROFILE [--gates LIST]) --plays N --seed S [--out DIR]\n"
    "           [--bot first-hint|greedy|goal-aware|lookahead] [--pace S] [--hero ID] [--quality Q]\n"
    "           [--level L | --levels LIST] [--items none|potion] [--jobs N] [--no-jumps] [--json] "
    "[--quiet]\n"
    "           [--goals-only | --unhurt-hero]\n"
    "       sim --diff CONF_A CONF_B\n"
    "       sim --res DIR --replay GATE:SEED [--bot B] [--pace S] [--hero ID] [--quality Q] [--level L]\n"
    "           [--save NEW_DIR] [--trace FILE] > script.txt\n"
    "  PROFILE: player (never spends), greedy, saver, upgrade-when-it-helps (after a lost fight:\n"
    "           an evolution at the level cap, a better recruit and his levels, two levels;\n"
    "           before a gate too: a better recruit of quality 3 up once he can pay for one,\n"
    "           while bailey alone raises him to the fighter);\n"
    "           a spender who can buy nothing after a loss replays a won mission gate for coin\n";

namespace {

// The whole text must be the number, so "12x", " 12", "+12" and an empty text are refused, as is a
// value too large for T. For an unsigned T a minus sign is refused too.
template <typename T> std::optional<T> number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> decimal(const std::string& text) {
    try {
        // std::stod stops at the first character it cannot use, so the used length has to match:
        // "1.5s" reads 1.5 but is refused. It throws on empty or out-of-range text, which the
        // catch turns into no value.
        size_t used = 0;
        const double value = std::stod(text, &used);
        if (used != text.size()) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

bool isProfile(const std::string& name) {
    return name == "player" || name == "greedy" || name == "upgrade-when-it-helps" || name == "saver";
}

} // namespace

// Expands a list such as "1-3,7" into 1, 2, 3, 7, keeping the order given and any duplicates. An
// empty text gives no value, and one bad part refuses the whole list.
std::optional<std::vector<int>> parseList(const std::string& text) {
    std::vector<int> out;
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        // After the last part the rest becomes empty and ends the loop. A trailing comma therefore
        // passes, while a leading or doubled one leaves an empty part that number refuses.
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        // The first dash splits the range, so "-5" has an empty start and is refused: no list can
        // hold a negative number.
        const size_t dash = part.find('-');
        const auto first = number<int>(part.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : number<int>(part.substr(dash + 1));
        // The span limit keeps a mistyped range from filling memory: "1-100001" is accepted and
        // "1-100002" is not.
        if (!first || !last || *first > *last || *last - *first > 100000) return std::nullopt;
        for (int id = *first; id <= *last; ++id)
            out.push_back(id);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    // Remembers that a seed was given, because every value, 0 included, is a valid seed and none
    // could mark its absence.
    bool seed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        // Options without a value are handled before the check for a following argument; otherwise
        // one standing last would be told that it needs a value.
        if (opt == "--json" || opt == "--quiet" || opt == "--no-jumps" || opt == "--goals-only" ||
            opt == "--unhurt-hero") {
            if (opt == "--goals-only") o.play.goalsOnly = true;
            if (opt == "--unhurt-hero") o.play.unhurtHero = true;
            if (opt == "--json") o.json = true;
            if (opt == "--quiet") o.quiet = true;
            if (opt == "--no-jumps") o.play.jumps = false;
            continue;
        }
        if (opt == "--diff") {
            // The comma operator sets the error and then returns an empty result in one statement;
            // the other failures below use the same form.
            if (i + 2 >= argc) return error = "--diff needs two conf folders", std::nullopt;
            o.diff = {argv[i + 1], argv[i + 2]};
            i += 2;
            continue;
        }
        if (i + 1 == argc) return error = opt + " needs a value", std::nullopt;
        const std::string value = argv[++i];
        // Built anew for each option, so the message names the option and value at hand.
        auto bad = [&] { return error = "bad value for " + opt + ": " + value, std::nullopt; };
        if (opt == "--res") {
            o.res = value;
        } else if (opt == "--gates") {
            const auto list = parseList(value);
            if (!list) return bad();
            o.gates = *list;
        } else if (opt == "--campaign") {
            if (!isProfile(value)) return bad();
            o.campaign = value;
        } else if (opt == "--plays" || opt == "--runs") {
            const auto n = number<int>(value);
            if (!n || *n < 1) return bad();
            o.plays = *n;
        } else if (opt == "--seed") {
            const auto s = number<uint64_t>(value);
            if (!s) return bad();
            o.seed = *s;
            seed = true;
        } else if (opt == "--out") {
            o.out = value;
        } else if (opt == "--bot") {
            // The bot is made here only to test the name, and is dropped at once; the play makes
            // its own from the stored name.
            if (!makeBot(value)) return bad();
            o.play.bot = value;
        } else if (opt == "--pace") {
            const auto s = decimal(value);
            if (!s || *s < 0 || *s > 60) return bad();
            o.play.pace = *s;
        } else if (opt == "--hero") {
            const auto h = number<int>(value);
            if (!h) return bad();
            o.hero = *h;
        } else if (opt == "--quality") {
            const auto q = number<int>(value);
            // Quality 0 is refused because it stands for the hero record's own quality, which is
            // what leaving the option out gives.
            if (!q || *q < 1 || *q > 5) return bad();
            o.quality = *q;
        } else if (opt == "--level" || opt == "--hero-level" || opt == "--levels") {
            const auto list = parseList(value);
            if (!list || list->front() < 1) return bad();
            o.levels = *list;
        } else if (opt == "--items") {
            if (value != "none" && value != "potion") return bad();
            o.play.items = value == "potion" ? ItemPolicy::Potion : ItemPolicy::None;
        } else if (opt == "--jobs") {
            const auto n = number<int>(value);
            if (!n || *n < 1) return bad();
            o.jobs = *n;
        } else if (opt == "--trace") {
            o.trace = value;
        } else if (opt == "--save") {
            o.save = value;
        } else if (opt == "--replay") {
            // "12:34" is gate 12 with seed 34. Without a colon the gate would still parse, so the
            // seed is set to no value explicitly and the option is refused; "12:34:5" fails
            // because "34:5" is no number.
            const size_t colon = value.find(':');
            const auto gate = number<int>(std::string_view(value).substr(0, colon));
            const auto s = colon == std::string::npos
                               ? std::nullopt
                               : number<uint64_t>(std::string_view(value).substr(colon + 1));
            if (!gate || !s) return bad();
            o.replayGate = *gate;
            o.replaySeed = *s;
        } else {
            return error = "unknown option " + opt, std::nullopt;
        }
    }
    // The order of these checks matters: a comparison needs no resource folder, and a replay
    // brings its own gate and seed, so each returns before the demands that apply to measuring
    // runs.
    if (!o.diff.empty()) return o;
    if (o.res.empty()) return error = "--res is needed", std::nullopt;
    if (o.replayGate) {
        // The bot's potion is no tap a script can make.
        if (o.play.items != ItemPolicy::None) return error = "a replay plays without items", std::nullopt;
        return o;
    }
    if (!o.save.empty()) return error = "--save is for --replay", std::nullopt;
    if (o.gates.empty() && o.campaign.empty()) return error = "give --gates or --campaign", std::nullopt;
    if (!o.plays || !seed) return error = "--plays and --seed are needed", std::nullopt;
    // One level passes with a campaign; only a list of several is refused.
    if (!o.campaign.empty() && o.levels.size() > 1)
        return error = "a campaign levels its own hero", std::nullopt;
    return o;
}

} // namespace sim
