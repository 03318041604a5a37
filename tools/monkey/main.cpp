// The monkey: plays the headless game from its real launch with seeded random events (taps
// and drags anywhere or on a button, two fingers, double taps, the back key, background and
// foreground, a lost context) and checks the game's invariants after every event. A failure
// prints its seed and event number; the events so far are always on disk as an --input
// script (kept only when something failed), so a crash leaves its replay behind too. An
// invariant failure is then cut down to the fewest events that still fail the same way, each
// try a replay of the headless game in a child process.
#include "InputPlayback.h"
#include "app/AppDelegate.h"
#include "battle/BattleFight.h"
#include "battle/BattleLaunch.h"
#include "battle/gameMainLayer.h"
#include "data/MFChoujianConfList.h"
#include "data/MFDaojuConfList.h"
#include "data/MFHeroConfList.h"
#include "panels/MFZhaomuBox.h"
#include "panels/MFgetBox.h"
#include "platform/host/DesktopHostBridge.h"
#include "screens/LoginLayer.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "engine/backend/Backend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <cxxabi.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <typeinfo>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: monkey --res DIR --save DIR --seed N --events N [--out DIR] [--ledger FILE]\n"
    "       monkey --res DIR --save DIR --seed N --replay FILE --frames N [--expect TEXT]\n"
    "       monkey --res DIR --save DIR --seed N --minimise FILE --frames N --expect TEXT|crash\n"
    "  --ledger FILE     one line per commit: the digest of the whole saved state after it, the\n"
    "                    flow it belongs to, and the seconds into the run it came\n"
    "  --replay FILE     plays an input script for N frames, checking after every frame; with\n"
    "                    --expect, exits 3 when it fails the expected way, 4 when another\n"
    "  --minimise FILE   writes FILE.min: the fewest of its events whose replay still fails so\n"
    "  --minimise-seconds N  time the cutting down may take (default 300)\n"
    "  --gate N          starts in the battle of gate N, as the desktop game's --gate does\n"
    "  --offer-points N  what the stand-in offer wall has to grant (default 20)\n"
    "MONKEY_PLANTED_FAULT=Name fails the checks while a Name is on screen, =crash:Name aborts\n"
    "(they test the cutting down)\n";

// Screens, boxes and panels a long enough run reaches; the report names what it missed.
const std::vector<std::string> kScreens = {
    "LoginLayer",    "MainLayer",       "MenuGoldLayer", "selectLayer", "MFMaoxianBox",     "gameMainLayer",
    "MFPauseBox",    "MFResultBox",     "MFToastBox",    "MFSetBox",    "MFBuyBox",         "MFZhaomuBox",
    "MFHeroInfoBox", "MFHeroChangeBox", "MFJHUPBox",     "MFgetBox",    "MFDaojuDetailBox", "MFRenwuBox",
};

constexpr int kEpoch = 1'700'000'000;
constexpr int kOfferPoints = 20;
const char* language(uint64_t seed) {
    return seed % 2 ? "en" : "zh-CN";
}

struct Options {
    std::string res, save, out = ".", ledger, replay, minimise, expect;
    uint64_t seed = 1;
    long events = 1000, frames = 0, minimiseSeconds = 300;
    int gate = 0, offerPoints = kOfferPoints;
};

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i], value = argv[i + 1];
        auto number = [&](auto& out) {
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
            return ec == std::errc() && end == value.data() + value.size();
        };
        bool ok = true;
        if (arg == "--res")
            o.res = value;
        else if (arg == "--save")
            o.save = value;
        else if (arg == "--out")
            o.out = value;
        else if (arg == "--ledger")
            o.ledger = value;
        else if (arg == "--replay")
            o.replay = value;
        else if (arg == "--minimise")
            o.minimise = value;
        else if (arg == "--expect")
            o.expect = value;
        else if (arg == "--frames")
            ok = number(o.frames) && o.frames > 0;
        else if (arg == "--gate")
            ok = number(o.gate) && o.gate > 0;
        else if (arg == "--offer-points")
            ok = number(o.offerPoints) && o.offerPoints >= 0;
        else if (arg == "--minimise-seconds")
            ok = number(o.minimiseSeconds) && o.minimiseSeconds >= 0;
        else if (arg == "--seed")
            ok = number(o.seed);
        else if (arg == "--events")
            ok = number(o.events) && o.events > 0;
        else
            ok = false;
        if (!ok) return std::nullopt;
    }
    if (argc % 2 == 0 || o.res.empty() || o.save.empty()) return std::nullopt;
    if ((!o.replay.empty() || !o.minimise.empty()) && o.frames == 0) return std::nullopt;
    if (!o.minimise.empty() && o.expect.empty()) return std::nullopt;
    return o;
}

// What kind of failure a message names, without its figures: "power is -3, outside ..." and
// "power is -1, outside ..." fail the same way.
std::string signatureOf(const std::string& failure) {
    const size_t end = failure.find_first_of("0123456789;");
    std::string kind = failure.substr(0, end);
    while (!kind.empty() && kind.back() == ' ')
        kind.pop_back();
    return kind;
}

// Exit codes of a replay asked to fail a given way.
constexpr int kFailedAsExpected = 3, kFailedOtherwise = 4;

std::vector<std::string> scriptLines(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(" \t") != std::string::npos && line[line.find_first_not_of(" \t")] != '#')
            lines.push_back(line);
    return lines;
}

void writeLines(const std::string& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::trunc);
    for (const std::string& line : lines)
        out << line << '\n';
}

// Delta debugging over a script's events: the fewest whose replay (a fresh save, a child
// process of this program) still fails the same way, tried for at most a time budget.
class Minimiser {
  public:
    Minimiser(const Options& options, long frames, std::string expect)
        : m_options(options), m_frames(frames), m_expect(std::move(expect)),
          m_deadline(std::chrono::steady_clock::now() + std::chrono::seconds(options.minimiseSeconds)) {}

    // The shortest failing script found, or nothing when the whole one does not fail again.
    std::optional<std::vector<std::string>> minimise(std::vector<std::string> lines) {
        if (!fails(lines)) return std::nullopt;
        size_t parts = 2;
        while (lines.size() >= 2 && !outOfTime()) {
            const size_t chunk = (lines.size() + parts - 1) / parts;
            bool cut = false;
            // A part alone first, then everything but a part.
            for (int complement = 0; complement < 2 && !cut; ++complement)
                for (size_t from = 0; from < lines.size() && !cut && !outOfTime(); from += chunk) {
                    const size_t to = std::min(lines.size(), from + chunk);
                    std::vector<std::string> tried;
                    if (complement) {
                        tried.assign(lines.begin(), lines.begin() + long(from));
                        tried.insert(tried.end(), lines.begin() + long(to), lines.end());
                    } else {
                        tried.assign(lines.begin() + long(from), lines.begin() + long(to));
                    }
                    // Of two parts, each one's complement is the other part.
                    if (tried.empty() || (complement && parts == 2)) continue;
                    if (fails(tried)) {
                        lines = std::move(tried);
                        parts = complement ? std::max<size_t>(parts - 1, 2) : 2;
                        cut = true;
                    }
                }
            if (cut) continue;
            if (parts >= lines.size()) break;
            parts = std::min(parts * 2, lines.size());
        }
        return lines;
    }

    int tries() const { return m_tries; }

  private:
    bool outOfTime() const { return std::chrono::steady_clock::now() > m_deadline; }

    bool fails(const std::vector<std::string>& lines) {
        ++m_tries;
        std::string dir = (fs::path(m_options.out) / "monkey-try-XXXXXX").string();
        if (!mkdtemp(dir.data())) return false;
        const std::string script = dir + "/try.input";
        writeLines(script, lines);
        std::vector<std::string> args = {"monkey",
                                         "--res",
                                         m_options.res,
                                         "--save",
                                         dir + "/save",
                                         "--out",
                                         dir,
                                         "--seed",
                                         std::to_string(m_options.seed),
                                         "--replay",
                                         script,
                                         "--frames",
                                         std::to_string(m_frames),
                                         "--expect",
                                         m_expect};
        // A ledger failure is only seen with a ledger kept.
        if (!m_options.ledger.empty()) args.insert(args.end(), {"--ledger", dir + "/ledger.txt"});
        if (m_options.gate) args.insert(args.end(), {"--gate", std::to_string(m_options.gate)});
        args.insert(args.end(), {"--offer-points", std::to_string(m_options.offerPoints)});
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, "/proc/self/exe", &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        int status = 0;
        bool stuck = false;
        if (spawned == 0) {
            // A replay that outlives the budget is stopped; it counts as not failing.
            while (waitpid(child, &status, WNOHANG) == 0) {
                if (outOfTime()) {
                    kill(child, SIGKILL);
                    waitpid(child, &status, 0);
                    stuck = true;
                    break;
                }
                usleep(2000);
            }
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
        if (spawned != 0 || stuck) return false;
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (m_expect == "crash") return code != 0 && code != kFailedAsExpected && code != kFailedOtherwise;
        return code == kFailedAsExpected;
    }

    const Options& m_options;
    long m_frames;
    std::string m_expect;
    std::chrono::steady_clock::time_point m_deadline;
    int m_tries = 0;
};

// Cuts `script` down and writes "<script>.min"; prints how far it got.
void minimiseScript(const Options& options, const std::string& script, long frames,
                    const std::string& expect) {
    const std::vector<std::string> lines = scriptLines(script);
    Minimiser minimiser(options, frames, expect);
    const auto shortest = minimiser.minimise(lines);
    if (!shortest) {
        std::printf("minimised: the replay of %s does not fail again; kept whole\n", script.c_str());
        return;
    }
    writeLines(script + ".min", *shortest);
    std::printf("minimised: %zu of %zu events fail the same way (%d replays): %s.min\n", shortest->size(),
                lines.size(), minimiser.tries(), script.c_str());
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

std::string className(const engine::Node& node) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(node).name();
    std::free(name);
    return text;
}

bool shown(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Every class name in the running scene, the centres of the buttons a finger could press, and
// the battle if one runs.
void survey(engine::Node* node, std::set<std::string>& names, std::vector<engine::Vec2>& buttons,
            gameMainLayer*& battle) {
    names.insert(className(*node));
    if (auto* found = dynamic_cast<gameMainLayer*>(node)) battle = found;
    if (auto* item = dynamic_cast<engine::MenuItem*>(node); item && item->isEnabled() && shown(item)) {
        const engine::Size size = item->getContentSize();
        buttons.push_back(item->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    for (engine::Node* child : node->getChildren())
        survey(child, names, buttons, battle);
}

// Something over the battle that holds its boss: a box, the guide, the settings.
bool boxOverBattle(const battle::FightModel& fight, const std::set<std::string>& names) {
    for (const char* box : {"MFGameGuideLayer", "MFRenwuBox", "MFPauseBox", "MFResultBox", "MFBuyBox",
                            "MFSetBox", "MFDaojuDetailBox"})
        if (names.count(box)) return true;
    return fight.boxOpen() || NBSixthLayer::getInstance()->getChildrenCount() > 0 ||
           NBSeventhHalfLayer::getInstance()->getChildrenCount() > 0 ||
           NBTopLayer::getInstance()->getChildrenCount() > 0;
}

// Every saved entry, key to "type|quoted value", as it is in the file.
using Entries = std::map<std::string, std::string>;

Entries readEntries(const std::string& file) {
    Entries entries;
    sqlite3* db = nullptr;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM entries ORDER BY key", -1, &rows,
                           nullptr) == SQLITE_OK)
        while (sqlite3_step(rows) == SQLITE_ROW)
            entries[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1))) + "|" +
                reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return entries;
}

// FNV-1a over "key|type|value" lines; the kill harness computes the same of a killed save.
uint64_t digest(const Entries& entries) {
    uint64_t hash = 1469598103934665603ull;
    for (const auto& [key, value] : entries)
        for (const std::string& part : {key, std::string("|"), value, std::string("\n")})
            for (unsigned char c : part)
                hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

int64_t numberIn(const Entries& entries, const std::string& key) {
    auto it = entries.find(key);
    if (it == entries.end()) return 0;
    return std::strtoll(it->second.substr(it->second.find('|') + 1).c_str(), nullptr, 10);
}

// Whether an entry under `prefix` went up (sign 1) or down (-1) from one state to the next.
bool moved(const Entries& before, const Entries& after, std::string_view prefix, int sign) {
    for (const Entries* side : {&before, &after})
        for (auto it = side->lower_bound(std::string(prefix));
             it != side->end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
            if ((numberIn(after, it->first) - numberIn(before, it->first)) * sign > 0) return true;
    return false;
}

// What a commit did, by the entries it changed: the flows the kill harness aims its kills at.
// A drawn hero counts as recruited, a drawn item as bought.
std::string flowOf(const Entries& before, const Entries& after, bool firstOfLaunch) {
    if (firstOfLaunch) return "start-up";
    struct Rule {
        const char* prefix;
        int sign;
        const char* flow;
    };
    static const Rule kRules[] = {
        {"hasChangedPoint_", 1, "points-converted"},
        {"mission_", 1, "gate-won"},
        {"maoxian_gate_", 1, "gate-won"},
        {"hero_pinzhi_", 1, "hero-evolved"},
        {"hero_lv_", 1, "hero-upgraded"},
        {"hero_yongyou_", 1, "hero-recruited"},
        {"lingqv_", 1, "award-claimed"},
        {"daoju_confId_", 1, "item-bought"},
        {"daoju_confId_", -1, "item-used"},
        {"user_aixing", 1, "power-tick"},
        {"user_aixing", -1, "gate-entered"},
    };
    for (const Rule& rule : kRules)
        if (moved(before, after, rule.prefix, rule.sign)) return rule.flow;
    return "other";
}

// A lottery draw whose prize is diamonds changes nothing but the diamonds: by the prize less
// the price.
bool drewDiamonds(int64_t spent) {
    for (const auto& prize : MFChoujianConfList::getInstance()->all())
        if (prize->m_awardConfId == MFgetBox::kDiamonds &&
            MFZhaomuBox::kDrawPrice - prize->m_awardNum == spent)
            return true;
    return false;
}

// Stamps of when the game last ran or counted: not something a player pays for.
bool isTimeStamp(const std::string& key) {
    return key == "user_lastQuitMinite" || key == "user_lastAddMinite" || key == "user_lastAddDay" ||
           key == "changeTime";
}

class Monkey {
  public:
    explicit Monkey(const Options& options)
        : m_options(options), m_random(options.seed),
          m_scriptPath(
              (fs::path(options.out) / ("monkey-seed-" + std::to_string(options.seed) + ".input")).string()) {
    }
    // The store outlives the monkey and commits what is held when the process exits.
    ~Monkey() { engine::KeyValueStore::instance().setCommitObserver(nullptr); }

    // 0 when every event passed its checks.
    int run() {
        engine::BackendConfig config;
        config.kind = engine::BackendKind::Null;
        config.windowWidth = 640;
        config.windowHeight = 960;
        m_backend = engine::Backend::create(config);
        if (!m_backend) return fail("no backend");
        engine::Director::instance().setBackend(m_backend.get());
        if (!m_options.ledger.empty()) {
            m_ledger.open(m_options.ledger, std::ios::trunc);
            engine::KeyValueStore::instance().setCommitObserver([this] { committed(); });
        }
        launch();
        if (!m_options.replay.empty()) return replay();
        m_script.open(m_scriptPath, std::ios::trunc);
        frames(1);
        for (m_event = 0; m_event < m_options.events && m_failure.empty(); ++m_event) {
            playOne();
            if (!m_failure.empty()) break;
            check();
        }
        const bool passed = m_failure.empty();
        report();
        shutDown();
        m_script.close();
        if (passed) {
            fs::remove(m_scriptPath);
            return 0;
        }
        // The frame after the failing check's is as far as a replay needs to go.
        minimiseScript(m_options, m_scriptPath, m_frame + 1, signatureOf(m_failure));
        std::printf("replay the shortest: %s\n", replayCommand(m_scriptPath + ".min", m_frame + 1).c_str());
        return 1;
    }

  private:
    // Plays a script as the desktop game plays it (a Quit ends the replay unless the script
    // relaunches), checking after every frame.
    int replay() {
        std::string error;
        const auto script = engine::InputScript::load(m_options.replay, error);
        if (!script) {
            std::fprintf(stderr, "monkey: %s: %s\n", m_options.replay.c_str(), error.c_str());
            shutDown();
            return 2;
        }
        engine::Director& director = engine::Director::instance();
        size_t next = 0;
        for (long frame = 0; frame < m_options.frames && m_failure.empty(); ++frame) {
            if (director.isEnding()) {
                if (!relaunchFollows(*script, next)) break;
                shutDown();
                launch();
            }
            const size_t from = playFrameEvents(*script, frame, next);
            m_played += long(next - from);
            step();
            if (m_failure.empty()) check();
            ++m_event;
        }
        report();
        shutDown();
        if (m_failure.empty()) return 0;
        if (m_options.expect.empty()) return 1;
        return signatureOf(m_failure) == m_options.expect ? kFailedAsExpected : kFailedOtherwise;
    }

    // The ledger: each commit's whole state, what it did, and when (seconds into the run); and
    // spent = bought: a commit that takes currency must also change something else (an item, a
    // hero, a level, a gate), not only a time stamp.
    void committed() {
        Entries now = readEntries(engine::KeyValueStore::instance().path());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
        const std::string flow = flowOf(m_saved, now, std::exchange(m_launchCommit, false));
        m_ledger << digest(now) << ' ' << flow << ' ' << seconds << '\n';
        m_ledger.flush();
        ++m_commits;
        static const char* const kCurrencies[] = {"user_zhuanshi", "user_beili"};
        // And the other way round: what the shop, the recruit panel and the upgrade box give
        // comes in the commit that takes its price.
        const bool paid = moved(m_saved, now, kCurrencies[0], -1) || moved(m_saved, now, kCurrencies[1], -1);
        for (const char* sold : {"item-bought", "hero-recruited", "hero-upgraded", "hero-evolved"})
            if (flow == sold && !paid)
                fail(std::string("a commit gave ") + sold + " and took nothing for it");
        for (const char* spentKey : kCurrencies) {
            if (numberIn(now, spentKey) >= numberIn(m_saved, spentKey)) continue;
            bool gained = false;
            std::string changed;
            for (const auto& [key, value] : now) {
                auto it = m_saved.find(key);
                if (it != m_saved.end() && it->second == value) continue;
                gained |= key != spentKey && !isTimeStamp(key);
                changed += " " + key;
            }
            if (!gained && !(spentKey == kCurrencies[0] &&
                             drewDiamonds(numberIn(m_saved, spentKey) - numberIn(now, spentKey))))
                fail("a commit took " + std::string(spentKey) + " (" +
                     std::to_string(numberIn(m_saved, spentKey)) + " -> " +
                     std::to_string(numberIn(now, spentKey)) +
                     ") and gave nothing for it; it changed:" + changed);
        }
        m_saved = std::move(now);
    }

    // The first scene takes over in the next frame.
    void launch() {
        m_app = m_options.gate ? std::make_unique<AppDelegate>([gate = m_options.gate] {
            BattleLaunch battle;
            battle.gate = gate;
            return createBattleScene(battle);
        })
                               : std::make_unique<AppDelegate>(&LoginLayer::createScene);
        engine::Director::instance().setApplication(m_app.get());
        if (!m_app->applicationDidFinishLaunching()) fail("launch failed");
        ++m_launches;
        m_launchCommit = true;
    }

    void shutDown() {
        engine::Director& director = engine::Director::instance();
        director.purge();
        director.setApplication(nullptr);
        m_app.reset();
    }

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }
    engine::Vec2 anywhere() { return {float(uniform(0, 640)), float(uniform(0, 960))}; }

    engine::Vec2 target() {
        // Mostly on a button, so that boxes and panels open; sometimes anywhere at all.
        // In a battle the board is the point: buttons there mostly pause it.
        if (!m_buttons.empty() && uniform(0, 99) < (m_inBattle ? 15 : 70))
            return m_buttons[size_t(uniform(0, int(m_buttons.size()) - 1))];
        return anywhere();
    }

    void event(engine::InputEvent::Kind kind, int finger = 0, engine::Vec2 at = {}) {
        engine::InputEvent e;
        e.frame = m_frame;
        e.kind = kind;
        e.finger = finger;
        e.point = at;
        static const char* const kNames[] = {"down",       "move",        "up",
                                             "back",       "background",  "foreground",
                                             "screenshot", "contextloss", "relaunch"};
        m_script << m_frame << ' ' << kNames[int(kind)];
        if (kind == engine::InputEvent::Kind::Down || kind == engine::InputEvent::Kind::Move ||
            kind == engine::InputEvent::Kind::Up)
            m_script << ' ' << finger << ' ' << at.x << ' ' << at.y;
        m_script << '\n';
        m_script.flush();
        playInputEvent(e);
        ++m_played;
        // A payment call back reaches the queue before the next frame, every run alike.
        if (auto* host = dynamic_cast<DesktopHostBridge*>(&HostBridge::instance())) host->waitForCallbacks();
    }

    // One frame, as the desktop game's headless loop steps it.
    void step() {
        const double start = threadSeconds();
        engine::Clock::instance().advance(1.0 / 60);
        engine::Director::instance().step(1.f / 60);
        ++m_frame;
        // The frame's own work, so a machine busy with other jobs is no hang.
        const double took = threadSeconds() - start;
        if (took > 1.0) fail("hang: a frame took " + std::to_string(took) + " s");
    }

    void frames(int count) {
        for (int i = 0; i < count && m_failure.empty(); ++i) {
            step();
            if (engine::Director::instance().isEnding()) {
                // The player pressed Quit: start again on the same save, as the script says,
                // and step the frame the first scene takes over in.
                m_script << m_frame << " relaunch\n";
                shutDown();
                launch();
                step();
            }
        }
    }

    void tap(engine::Vec2 at, int finger = 0) {
        event(engine::InputEvent::Kind::Down, finger, at);
        frames(uniform(0, 2));
        event(engine::InputEvent::Kind::Up, finger, at);
    }

    void playOne() {
        using Kind = engine::InputEvent::Kind;
        // In a battle, now and then stand still long enough for the boss to end it.
        if (m_inBattle && uniform(0, 99) < 15) return frames(uniform(300, 1500));
        const int roll = uniform(0, 99);
        if (roll < 45) {
            tap(target());
        } else if (roll < 60) {
            engine::Vec2 at = target();
            event(Kind::Down, 0, at);
            for (int i = uniform(1, 6); i > 0; --i) {
                at = {at.x + float(uniform(-90, 90)), at.y + float(uniform(-90, 90))};
                frames(1);
                event(Kind::Move, 0, at);
            }
            event(Kind::Up, 0, at);
        } else if (roll < 66) {
            const engine::Vec2 a = target(), b = anywhere();
            event(Kind::Down, 0, a);
            event(Kind::Down, 1, b);
            frames(uniform(0, 3));
            event(Kind::Up, uniform(0, 1), uniform(0, 1) ? a : b);
            event(Kind::Up, 0, a);
            event(Kind::Up, 1, b);
        } else if (roll < 74) {
            const engine::Vec2 at = target();
            tap(at);
            frames(uniform(0, 3));
            tap(at);
        } else if (roll < 82) {
            event(Kind::Back);
        } else if (roll < 86) {
            event(Kind::Background);
            frames(uniform(0, 30));
            event(Kind::Foreground);
        } else if (roll < 88) {
            event(Kind::ContextLoss);
        } else {
            frames(uniform(30, 240)); // let a battle or an animation run
        }
        frames(uniform(1, 20));
    }

    void check() {
        engine::Director& director = engine::Director::instance();
        engine::Scene* scene = director.getRunningScene();
        if (!scene) return (void)fail("no running scene");
        std::set<std::string> names;
        m_buttons.clear();
        gameMainLayer* battle = nullptr;
        survey(scene, names, m_buttons, battle);
        m_inBattle = battle != nullptr;
        if (battle) {
            const battle::FightModel& fight = battle->fight().model();
            if (!fight.isOver() && !fight.bossTimerRunning() && !boxOverBattle(fight, names)) {
                std::string present;
                for (const std::string& name : names)
                    present += " " + name;
                return (void)fail("the boss timer stands still with no box over the battle; on screen:" +
                                  present);
            }
        }
        for (const std::string& name : names)
            m_reached.insert(name);
        if (const char* planted = std::getenv("MONKEY_PLANTED_FAULT")) {
            const std::string_view name(planted);
            if (name.substr(0, 6) == "crash:" && names.count(std::string(name.substr(6)))) std::abort();
            if (names.count(planted))
                return (void)fail(std::string("planted fault: ") + planted + " on screen");
        }

        auto within = [this](const char* what, long long value, long long lo, long long hi) {
            if (value < lo || value > hi)
                fail(std::string(what) + " is " + std::to_string(value) + ", outside " + std::to_string(lo) +
                     ".." + std::to_string(hi));
        };
        within("power", MFUtils::getAixing(), 0, INT32_MAX);
        within("diamonds", MFUtils::getZhuangshi(), 0, INT32_MAX);
        within("bailey", MFUtils::getBeili(), 0, INT32_MAX);
        for (const auto& [id, item] : MFDaojuConfList::getInstance()->all())
            within(("item " + std::to_string(id)).c_str(), MFUtils::getDaojuNum(id), 0, INT32_MAX);
        for (const auto& [id, hero] : MFHeroConfList::getInstance()->all())
            within(("level of hero " + std::to_string(id)).c_str(), MFUtils::getHeroLv(id), 1, 200);

        // The saved state reads back from the file as the game sees it.
        if (++m_checks % 200 == 0) {
            engine::KeyValueStore& live = engine::KeyValueStore::instance();
            engine::KeyValueStore again;
            again.open(live.path());
            for (const char* key : {"user_aixing", "user_zhuanshi", "user_beili"})
                if (live.canSave() && again.getInt(key, -1) != live.getInt(key, -1))
                    fail(std::string("saved ") + key + " reads back differently");
        }
    }

    int fail(const std::string& what) {
        if (m_failure.empty()) m_failure = what;
        return 1;
    }

    void report() {
        std::vector<std::string> missing;
        size_t reached = 0;
        for (const std::string& screen : kScreens) {
            if (m_reached.count(screen))
                ++reached;
            else
                missing.push_back(screen);
        }
        std::printf(
            "monkey seed %llu: %ld events (%ld input events), %ld frames, %d launches, screens %zu/%zu",
            static_cast<unsigned long long>(m_options.seed), m_event, m_played, m_frame, m_launches, reached,
            kScreens.size());
        if (!missing.empty()) {
            std::printf(", not reached:");
            for (const std::string& screen : missing)
                std::printf(" %s", screen.c_str());
        }
        std::printf("\n");
        std::printf("reached:");
        for (const std::string& screen : kScreens)
            if (m_reached.count(screen)) std::printf(" %s", screen.c_str());
        std::printf("\n");
        if (!m_failure.empty())
            std::printf("FAILED seed %llu event %ld: %s\nreplay on a fresh save: %s\n",
                        static_cast<unsigned long long>(m_options.seed), m_event, m_failure.c_str(),
                        replayCommand(m_scriptPath, 0).c_str());
        std::fflush(stdout);
    }

    // The desktop game's command line that plays `script` as this run played it.
    std::string replayCommand(const std::string& script, long frames) const {
        std::string command = "tarrowind --headless --window 640x960 --seed " +
                              std::to_string(m_options.seed) + " --clock " + std::to_string(kEpoch) +
                              " --lang " + language(m_options.seed) + " --offer-points " +
                              std::to_string(m_options.offerPoints);
        if (m_options.gate) command += " --gate " + std::to_string(m_options.gate);
        if (frames) command += " --frames " + std::to_string(frames);
        return command + " --input " + script;
    }

    Options m_options;
    std::mt19937_64 m_random;
    std::string m_scriptPath;
    std::ofstream m_script;
    std::unique_ptr<engine::Backend> m_backend;
    std::unique_ptr<AppDelegate> m_app;
    std::vector<engine::Vec2> m_buttons;
    std::set<std::string> m_reached;
    std::string m_failure;
    long m_event = 0, m_played = 0, m_frame = 0, m_commits = 0, m_checks = 0;
    std::ofstream m_ledger;
    Entries m_saved;
    bool m_launchCommit = false;
    const std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    int m_launches = 0;
    bool m_inBattle = false;
};

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    engine::setLogSink([](engine::LogLevel level, std::string_view text) {
        // Warnings are the game's normal answer to a monkey; errors are worth seeing.
        if (level >= engine::LogLevel::Error) std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
    });
    fs::create_directories(options->save);
    fs::create_directories(options->out);
    engine::FileUtils::instance().setResourceRoot(options->res);
    engine::KeyValueStore::setDefaultDirectory(options->save);
    engine::Random::instance().fixSeed(options->seed);
    engine::Clock::instance().useVirtual(kEpoch);
    DesktopHostBridge::Options host;
    host.language = language(options->seed);
    host.offerPoints = options->offerPoints;
    host.pointsFile = engine::KeyValueStore::defaultDirectory() + DesktopHostBridge::kPointsFileName;
    HostBridge::setInstance(std::make_unique<DesktopHostBridge>(std::move(host)));
    int result = options->minimise.empty() ? Monkey(*options).run() : 0;
    if (!options->minimise.empty())
        minimiseScript(*options, options->minimise, options->frames, options->expect);
    engine::AudioEngine::setInstance(nullptr);
    HostBridge::setInstance(nullptr);
    engine::Director::instance().setBackend(nullptr);
    return result;
}
