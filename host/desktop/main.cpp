// The desktop game: a window (or headless), the resource pack, the saved store, and the
// frame loop that also plays an input script for replays and screenshots.
#include "ShowcaseScene.h"
#include "TourRecorder.h"

#include "battle/BattleLaunch.h"
#include "platform/host/DesktopHostBridge.h"
#include "screens/LoginLayer.h"

#include "InputPlayback.h"
#include "app/AppDelegate.h"
#include "shell/MFLabelTTF.h"

#include "engine/backend/Backend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FrameStatsRecorder.h"
#include "engine/runtime/InputScript.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr const char* kUsage = R"(usage: tarrowind [options]
  --res DIR          resource pack folder (default: "res" beside the executable)
  --save DIR         folder of the saved store (default: $XDG_DATA_HOME/tarrowind)
  --headless         no window: fixed 1/60 s frames, as fast as the machine allows
  --frames N         run N frames, then exit
  --screenshot FILE  write the last frame as a PNG when the run ends
  --window WxH       window size in pixels (default 540x960)
  --seed N           fix the random streams, so a run repeats exactly
  --clock EPOCH      virtual clock starting at EPOCH seconds; it advances 1/60 s a frame
  --input FILE       play an input script (touches, back key, background, screenshots)
  --gate N           open the battle of gate N at once (headless: on a virtual clock)
  --showcase         open the presentation kit's showcase instead of the loading screen
  --board FILE       the board file's cells, ice, tiles and gauge instead of the deal of
                     --gate, or without it of the first battle the player opens
  --dump-board FILE  with --gate: the board as JSON when the run ends
  --trace FILE       with --gate: one JSON line per board event
  --lang CODE        the host's language code: zh-CN, zh-TW or any other for English
                     (default: from LANG)
  --offer-points N   points the simulated offer wall grants each time it is shown
  --stats FILE       what the frames cost (CPU, draw calls, overdraw, memory) as JSON at exit
  --layout-check FILE  at every script screenshot, check the screen's layout; faults go to
                     FILE and the exit code is 3 when there are any
  --contact-sheet FILE one picture of every script screenshot, a quarter of their size
  --draw-shots-only  headless: draw only the frames a script screenshots and the last of --frames
  --help             this text
)";

struct Options {
    std::string res;
    std::string save;
    bool headless = false;
    long frames = 0;
    std::string screenshot;
    int width = 540, height = 960;
    std::optional<uint64_t> seed;
    std::optional<double> clock;
    std::string input;
    std::string stats;
    BattleLaunch battle;
    bool showcase = false;
    bool drawShotsOnly = false;
    DesktopHostBridge::Options host;
    std::string layoutReport, contactSheet;
};

template <class T> bool parseNumber(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

bool parseWindow(std::string_view text, int& w, int& h) {
    const size_t x = text.find('x');
    return x != std::string_view::npos && parseNumber(text.substr(0, x), w) &&
           parseNumber(text.substr(x + 1), h) && w > 0 && h > 0;
}

// Nullopt after printing what was wrong; `exitCode` says how to leave (0 for --help).
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    exitCode = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        bool ok = true;
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            exitCode = 0;
            return std::nullopt;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--draw-shots-only") {
            o.drawShotsOnly = true;
        } else if (arg == "--showcase") {
            o.showcase = true;
        } else if (arg == "--res") {
            ok = value(v) && (o.res = v, true);
        } else if (arg == "--save") {
            ok = value(v) && (o.save = v, true);
        } else if (arg == "--screenshot") {
            ok = value(v) && (o.screenshot = v, true);
        } else if (arg == "--input") {
            ok = value(v) && (o.input = v, true);
        } else if (arg == "--stats") {
            ok = value(v) && (o.stats = v, true);
        } else if (arg == "--frames") {
            ok = value(v) && parseNumber(v, o.frames) && o.frames > 0;
        } else if (arg == "--window") {
            ok = value(v) && parseWindow(v, o.width, o.height);
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            ok = value(v) && parseNumber(v, seed) && (o.seed = seed, true);
        } else if (arg == "--gate") {
            ok = value(v) && parseNumber(v, o.battle.gate) && o.battle.gate > 0;
        } else if (arg == "--board") {
            ok = value(v) && (o.battle.boardFile = v, true);
        } else if (arg == "--dump-board") {
            ok = value(v) && (o.battle.dumpBoardFile = v, true);
        } else if (arg == "--trace") {
            ok = value(v) && (o.battle.traceFile = v, true);
        } else if (arg == "--lang") {
            ok = value(v) && (o.host.language = std::string(v), true);
        } else if (arg == "--offer-points") {
            ok = value(v) && parseNumber(v, o.host.offerPoints) && o.host.offerPoints >= 0;
        } else if (arg == "--layout-check") {
            ok = value(v) && (o.layoutReport = v, true);
        } else if (arg == "--contact-sheet") {
            ok = value(v) && (o.contactSheet = v, true);
        } else if (arg == "--clock") {
            double epoch = 0;
            ok = value(v) && parseNumber(v, epoch) && (o.clock = epoch, true);
        } else {
            std::fprintf(stderr, "tarrowind: unknown option %s\n%s", argv[i], kUsage);
            return std::nullopt;
        }
        if (!ok) {
            std::fprintf(stderr, "tarrowind: %s needs a valid value\n%s", std::string(arg).c_str(), kUsage);
            return std::nullopt;
        }
    }
    // Headless frames outrun real time; the game's clocks keep pace with them instead. A seeded
    // run does too, so hint, combo and boss timers (and the draws they start) fall on the same
    // frames in every run of the same script.
    if ((o.battle.wanted() || o.seed) && o.headless && !o.clock) o.clock = engine::Clock::instance().now();
    return o;
}

std::string besideExecutable(const char* name) {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(name) : (exe.parent_path() / name).string();
}

// Every text is drawn with the pack's font; without it Chinese would come out as boxes, so
// a missing or unreadable font stops the start with its path.
bool packFontReadable(const std::string& res) {
    const std::string path =
        (std::filesystem::path(res) / AppDelegate::kSearchPath / MFLabelTTF::kFont).string();
    if (!std::filesystem::exists(path)) {
        ENGINE_LOGE("the pack's font %s is missing; the game cannot draw its texts", path.c_str());
        return false;
    }
    // TrueType, OpenType or a collection, by the tag the file starts with (only that is read:
    // the text drawing reads the whole font when it first needs it).
    std::ifstream file(path, std::ios::binary);
    char start[4] = {};
    file.read(start, sizeof start);
    const std::string_view tag(start, size_t(file.gcount()));
    if (tag != std::string_view("\0\1\0\0", 4) && tag != "true" && tag != "OTTO" && tag != "ttcf") {
        ENGINE_LOGE("the pack's font %s %s; the game cannot draw its texts", path.c_str(),
                    file.is_open() && !file.bad() ? "is not a font" : "cannot be read");
        return false;
    }
    return true;
}

// A start decodes pictures of several megabytes one after another, and the driver copies each
// once more. Served from the heap instead of being mapped and unmapped one by one, each reuses
// pages an earlier one already faulted in; unmapping also stops every thread of the process
// (the driver runs one a core) to flush its address cache.
void keepPictureSizedBlocksInTheHeap() {
#if defined(__GLIBC__)
    constexpr int kBlock = 32 << 20; // the largest threshold glibc takes on 64 bits
    mallopt(M_MMAP_THRESHOLD, kBlock);
    mallopt(M_TRIM_THRESHOLD, kBlock);
#endif
}

// The scene launch opens: the battle of "--gate N", the showcase, or else the loading screen.
BattleLaunch battleLaunch;
bool showcaseWanted = false;

engine::Scene* firstScene() {
    if (battleLaunch.wanted()) return createBattleScene(battleLaunch);
    return showcaseWanted ? createShowcaseScene() : LoginLayer::createScene();
}

// Steps frames until the director ends (and the script does not relaunch the game) or the
// frame count is reached; script events of a frame come before it, its screenshots after it
// is drawn.
void runFrames(const Options& options, const engine::InputScript& script, engine::Backend& backend,
               engine::FrameStatsRecorder* stats, TourRecorder* tour, const std::function<bool()>& relaunch) {
    engine::Director& director = engine::Director::instance();
    const double interval = director.animationInterval();
    using SteadyClock = std::chrono::steady_clock;
    auto last = SteadyClock::now();
    size_t next = 0;
    for (long frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
        if (director.isEnding() && !(relaunchFollows(script, next) && relaunch())) break;
        size_t shotsFrom = playFrameEvents(script, frame, next);
        bool draw = !options.drawShotsOnly || backend.realTime() || frame + 1 == options.frames;
        for (size_t event = shotsFrom; !draw && event < next; ++event)
            draw = script.events[event].kind == engine::InputEvent::Kind::Screenshot;
        float dt = float(interval);
        if (backend.realTime()) {
            std::this_thread::sleep_until(last + std::chrono::duration<double>(interval));
            const auto now = SteadyClock::now();
            dt = float(std::min(std::chrono::duration<double>(now - last).count(), 0.25));
            last = now;
        }
        if (options.clock) engine::Clock::instance().advance(interval);
        const double cpuBefore = stats ? engine::FrameStatsRecorder::threadCpuSeconds() : 0;
        director.step(dt, draw);
        if (stats) {
            const engine::Size screen = backend.framePixels();
            stats->record(engine::FrameStatsRecorder::threadCpuSeconds() - cpuBefore,
                          engine::Renderer::instance().lastStats(), double(screen.width) * screen.height);
        }
        for (; shotsFrom < next; ++shotsFrom)
            if (script.events[shotsFrom].kind == engine::InputEvent::Kind::Screenshot) {
                backend.writeScreenshot(script.events[shotsFrom].path);
                if (tour) tour->stop(script.events[shotsFrom].path);
            }
    }
}

} // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    keepPictureSizedBlocksInTheHeap();
    int exitCode = 0;
    const std::optional<Options> options = parseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    battleLaunch = options->battle;
    showcaseWanted = options->showcase;

    engine::InputScript script;
    if (!options->input.empty()) {
        std::string error;
        auto loaded = engine::InputScript::load(options->input, error);
        if (!loaded) {
            std::fprintf(stderr, "tarrowind: input script %s: %s\n", options->input.c_str(), error.c_str());
            return 2;
        }
        script = std::move(*loaded);
    }

    const std::string res = options->res.empty() ? besideExecutable("res") : options->res;
    if (!std::filesystem::is_directory(res))
        ENGINE_LOGW("resource pack %s is missing; pictures drawn in place", res.c_str());
    engine::FileUtils::instance().setResourceRoot(res);
    if (!options->save.empty()) engine::KeyValueStore::setDefaultDirectory(options->save);
    if (options->seed) engine::Random::instance().fixSeed(*options->seed);
    if (options->clock) engine::Clock::instance().useVirtual(*options->clock);
    if (!packFontReadable(res)) return 1;
    // A script must not test a battle other than the one it asked for.
    if (std::string problem; battleLaunch.wanted() ? !checkBattleLaunch(battleLaunch, problem)
                                                   : !prepareFirstDeal(battleLaunch, problem)) {
        std::fprintf(stderr, "tarrowind: %s\n", problem.c_str());
        return 2;
    }

    engine::BackendConfig config;
    config.kind = options->headless ? engine::BackendKind::Headless : engine::BackendKind::Desktop;
    config.windowWidth = options->width;
    config.windowHeight = options->height;
    const auto noDisplay = [&] {
        std::fprintf(stderr, "tarrowind: no %s display (see the log above)\n",
                     options->headless ? "headless" : "window");
        return 1;
    };
    std::unique_ptr<engine::Backend> backend = engine::Backend::create(config);
    if (!backend) return noDisplay();
    // The simulated host answers the language and offer-wall calls a phone's host would.
    DesktopHostBridge::Options host = options->host;
    host.pointsFile = engine::KeyValueStore::defaultDirectory() + DesktopHostBridge::kPointsFileName;
    HostBridge::setInstance(std::make_unique<DesktopHostBridge>(std::move(host)));

    engine::Director& director = engine::Director::instance();
    director.setBackend(backend.get());
    int result = 0;
    {
        std::unique_ptr<AppDelegate> app;
        // A first launch, or one after the player quit: the same save, a new game.
        auto launch = [&] {
            if (app) {
                director.purge();
                director.setApplication(nullptr);
                app.reset();
            }
            app = std::make_unique<AppDelegate>(firstScene);
            director.setApplication(app.get());
            return app->applicationDidFinishLaunching();
        };
        std::optional<TourRecorder> tour;
        if (!options->layoutReport.empty() || !options->contactSheet.empty())
            tour.emplace(options->layoutReport, options->contactSheet);
        // The headless context starts on a thread while the game launches and the first
        // screen's pictures are decoded; a start that failed is known here, before its frame.
        if (!launch()) {
            result = 1;
        } else if (director.decodeShownPictures(); !backend->ready()) {
            result = noDisplay();
        } else {
            std::optional<engine::FrameStatsRecorder> stats;
            if (!options->stats.empty()) stats.emplace(started);
            runFrames(*options, script, *backend, stats ? &*stats : nullptr, tour ? &*tour : nullptr, launch);
            if (!options->screenshot.empty() && !backend->writeScreenshot(options->screenshot)) result = 1;
            if (stats && !stats->write(options->stats)) result = 1;
            if (tour && !tour->finish() && result == 0) result = 3;
        }
        director.purge();
        director.setApplication(nullptr);
    }
    engine::AudioEngine::setInstance(nullptr);
    HostBridge::setInstance(nullptr);
    director.setBackend(nullptr);
    return result;
}
