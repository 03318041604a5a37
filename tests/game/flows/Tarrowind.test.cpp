// The desktop executable as a player starts it: headless, a number of frames, a screenshot.
#include "engine/services/FileUtils.h"
#include "engine/services/ImageLoader.h"
#include "engine/services/KeyValueStore.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The executable sits in the build folder, beside the resource pack tests are given.
std::string executable() {
    const char* res = std::getenv("TARROWIND_RES");
    return res ? (fs::path(res).parent_path() / "tarrowind").string() : std::string();
}

class Executable : public ::testing::Test {
  protected:
    void SetUp() override {
        if (executable().empty() || !fs::exists(executable())) GTEST_SKIP() << "no tarrowind beside the pack";
        dir = fs::temp_directory_path() / ("tarrowind-flow-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // `prefix` goes before the executable (environment, a time limit).
    int run(const std::string& args, const std::string& prefix = "") {
        const std::string command = prefix + executable() + " --save " + (dir / "save").string() + " " +
                                    args + " > " + (dir / "log.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir;
};

TEST_F(Executable, HeadlessRunWritesAScreenshotWithAPicture) {
    const fs::path shot = dir / "shot.png";
    ASSERT_EQ(run("--headless --frames 120 --screenshot " + shot.string()), 0);
    ASSERT_TRUE(fs::exists(shot));
    const auto bytes = engine::FileUtils::readFile(shot.string());
    ASSERT_TRUE(bytes);
    const auto image = engine::decodeImage(*bytes, shot.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 540);
    EXPECT_EQ(image->height, 960);
    // Not one flat colour: count distinct colours on a coarse grid.
    std::set<uint32_t> colours;
    for (int y = 0; y < image->height; y += 16)
        for (int x = 0; x < image->width; x += 16) {
            const uint8_t* p = &image->pixels[(size_t(y) * image->width + x) * 4];
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 20u);
}

// The headless context starts on a thread while the game launches. One that cannot start (here
// EGL finds no driver) is reported with its reason and the game ends with an error before its
// first frame: no hang, no run that draws nowhere, no screenshot of nothing.
TEST_F(Executable, AHeadlessContextThatCannotStartIsReportedAndTheGameEnds) {
    const fs::path shot = dir / "shot.png";
    EXPECT_EQ(run("--headless --frames 30 --screenshot " + shot.string(),
                  "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json timeout 60 "),
              1);
    EXPECT_FALSE(fs::exists(shot));
    const std::string log = engine::FileUtils::readFile((dir / "log.txt").string()).value_or("");
    EXPECT_NE(log.find("[error] headless backend: "), std::string::npos) << log;
    EXPECT_NE(log.find("tarrowind: no headless display"), std::string::npos) << log;
}

TEST_F(Executable, ScriptScreenshotsLandAndBadLinesAreRefused) {
    const fs::path script = dir / "input.txt";
    const fs::path shot = dir / "mid.png";
    std::ofstream(script) << "# a tap, a trip to the background, a picture\n"
                          << "10 down 0 320 480\n12 up 0 320 480\n20 background\n30 foreground\n"
                          << "40 screenshot " << shot.string() << "\n";
    EXPECT_EQ(run("--headless --frames 50 --input " + script.string()), 0);
    EXPECT_TRUE(fs::exists(shot));

    std::ofstream(script) << "10 down 0 320 480\n11 wiggle\n";
    EXPECT_EQ(run("--headless --frames 20 --input " + script.string()), 2);
    const auto log = engine::FileUtils::readFile((dir / "log.txt").string());
    EXPECT_NE(log.value_or("").find("line 2"), std::string::npos);
}

// The back key opens the settings over the loading screen and its Quit ends the game; a
// script that says so starts it again on the same save and plays on.
TEST_F(Executable, AScriptRelaunchesTheGameAfterItsQuit) {
    const fs::path script = dir / "input.txt";
    const fs::path shot = dir / "after.png";
    for (const bool relaunch : {true, false}) {
        SCOPED_TRACE(relaunch ? "relaunched" : "quit");
        fs::remove(shot);
        std::ofstream(script) << "103 back\n130 down 0 450 375\n132 up 0 450 375\n"
                              << (relaunch ? "140 relaunch\n" : "") << "300 screenshot " << shot.string()
                              << "\n";
        ASSERT_EQ(run("--headless --window 640x960 --frames 320 --input " + script.string()), 0);
        const std::string log = engine::FileUtils::readFile((dir / "log.txt").string()).value_or("");
        size_t launches = 0;
        for (size_t at = log.find("design size"); at != std::string::npos;
             at = log.find("design size", at + 1))
            ++launches;
        EXPECT_EQ(launches, relaunch ? 2u : 1u) << log;
        EXPECT_EQ(fs::exists(shot), relaunch);
    }
}

// Pixels whose red differs by more than `tolerance` between two screenshots of one size.
size_t differingPixels(const engine::Image& a, const engine::Image& b, int tolerance) {
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4)
        differing += std::abs(a.pixels[i] - b.pixels[i]) > tolerance;
    return differing;
}

// A lost GL context comes back with every texture: the frame after it looks like the one before.
TEST_F(Executable, TheGameDrawsTheSameAfterItsGlContextIsLost) {
    const fs::path script = dir / "input.txt";
    std::ofstream(script) << "100 screenshot " << (dir / "before.png").string() << "\n"
                          << "101 contextloss\n"
                          << "101 screenshot " << (dir / "after.png").string() << "\n";
    ASSERT_EQ(run("--headless --gate 101 --seed 5 --frames 102 --input " + script.string()), 0);
    const auto before = engine::loadImage((dir / "before.png").string());
    const auto after = engine::loadImage((dir / "after.png").string());
    ASSERT_TRUE(before && after);
    ASSERT_EQ(before->pixels.size(), after->pixels.size());
    // A still board between two neighbouring frames; a texture lost in the reload would blank it.
    EXPECT_LT(differingPixels(*before, *after, 8), before->pixels.size() / 4 / 50);
    const auto log = engine::FileUtils::readFile((dir / "log.txt").string());
    EXPECT_NE(log.value_or("").find("GL context re-created"), std::string::npos);
}

// Under the pause box the battle is one held picture. A lost context blanks it; the frame after
// shows it again exactly as it stood, fighters and all, not a new picture of the live battle.
TEST_F(Executable, APausedBattleLooksTheSameAfterItsGlContextIsLost) {
    const fs::path script = dir / "input.txt";
    std::ofstream(script) << "150 down 0 320 480\n152 up 0 320 480\n" // the goals guide goes
                          << "190 screenshot " << (dir / "live.png").string() << "\n"
                          << "200 down 0 52 55\n202 up 0 52 55\n" // the pause button
                          << "300 screenshot " << (dir / "before.png").string() << "\n"
                          << "301 contextloss\n"
                          << "301 screenshot " << (dir / "after.png").string() << "\n";
    ASSERT_EQ(run("--headless --window 640x960 --gate 101 --seed 5 --frames 302 --input " + script.string()),
              0);
    const auto live = engine::loadImage((dir / "live.png").string());
    const auto before = engine::loadImage((dir / "before.png").string());
    const auto after = engine::loadImage((dir / "after.png").string());
    ASSERT_TRUE(live && before && after);
    ASSERT_EQ(before->pixels.size(), after->pixels.size());
    EXPECT_GT(differingPixels(*live, *before, 8), before->pixels.size() / 4 / 5) << "the box is up";
    EXPECT_EQ(differingPixels(*before, *after, 0), 0u);
    const auto log = engine::FileUtils::readFile((dir / "log.txt").string());
    EXPECT_NE(log.value_or("").find("GL context re-created"), std::string::npos);
}

// The loading screen runs first and opens the first mission, gate and adventure-sea gate.
TEST_F(Executable, LaunchOpensTheLoadingScreen) {
    ASSERT_EQ(run("--headless --frames 5"), 0);
    engine::KeyValueStore saved;
    ASSERT_TRUE(saved.open((dir / "save" / engine::KeyValueStore::kFileName).string()));
    EXPECT_TRUE(saved.getBool("mission_open_1"));
    EXPECT_TRUE(saved.getBool("mission_copy_open_101"));
    EXPECT_TRUE(saved.getBool("maoxian_gate_40001"));
    EXPECT_FALSE(saved.getBool("mission_open_2"));
}

// --stats FILE as the player's frames leave it: one JSON object (empty when it could not be read).
Json::Value readStats(const fs::path& file) {
    const std::string text = engine::FileUtils::readFile(file.string()).value_or("");
    Json::Value stats;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &stats, nullptr);
    return stats;
}

TEST_F(Executable, StatsFileHoldsWhatTheFramesCost) {
    const fs::path file = dir / "stats.json";
    ASSERT_EQ(run("--headless --gate 101 --seed 3 --frames 30 --stats " + file.string()), 0);
    const Json::Value stats = readStats(file);
    EXPECT_EQ(stats["frames"].asInt(), 30);
    EXPECT_GT(stats["cpu_ms_p50"].asDouble(), 0);
    EXPECT_GE(stats["cpu_ms_p99"].asDouble(), stats["cpu_ms_p50"].asDouble());
    EXPECT_GT(stats["draw_calls_p50"].asDouble(), 1);
    EXPECT_GE(stats["draw_calls_max"].asDouble(), stats["draw_calls_p50"].asDouble());
    // The battle's background alone covers the screen once.
    EXPECT_GT(stats["overdraw_p50"].asDouble(), 1);
    EXPECT_GT(stats["texture_mb"].asDouble(), 1);
    EXPECT_GT(stats["rss_mb_start"].asDouble(), 10);
    EXPECT_GT(stats["rss_mb_end"].asDouble(), 10);

    EXPECT_EQ(run("--headless --frames 3 --stats " + (dir / "missing" / "stats.json").string()), 1);
}

// Long headless runs (tours, monkeys, this suite) must not grow: the memory of a short run and
// of a long one of the same scene stay within a few megabytes. A small window keeps it cheap;
// the frames' bookkeeping in the driver does not shrink with it.
struct LongRun {
    const char* name;
    const char* args;
    const char* script;
};

// Named in test lists by its scene, not by its pointers' bytes.
[[maybe_unused]] void PrintTo(const LongRun& run, std::ostream* os) {
    *os << run.name;
}

class LongHeadlessRun : public Executable, public ::testing::WithParamInterface<LongRun> {};

TEST_P(LongHeadlessRun, KeepsItsMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
    const long shortRun = 1000, longRun = 3000; // the sanitizer's frames are slow
    // Its quarantine of freed blocks would fill and grow the process by itself.
    const char* options = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":quarantine_size_mb=0").c_str(), 1);
#else
    // The short run ends after gate 101's result box has shown, so its pictures count on both sides.
    const long shortRun = 5000, longRun = 20000;
#endif
    const fs::path script = dir / "input.txt";
    std::ofstream(script) << GetParam().script;
    auto rssAfter = [&](long frames) {
        const fs::path file = dir / ("stats-" + std::to_string(frames) + ".json");
        EXPECT_EQ(run(std::string("--headless --window 90x160 --seed 9 --input ") + script.string() + " " +
                      GetParam().args + " --frames " + std::to_string(frames) + " --stats " + file.string()),
                  0);
        return readStats(file)["rss_mb_end"].asDouble();
    };
    const double early = rssAfter(shortRun), late = rssAfter(longRun);
    ASSERT_GT(early, 10);
    EXPECT_LT(late - early, 8) << "megabytes grown between frame " << shortRun << " and " << longRun;
}

INSTANTIATE_TEST_SUITE_P(Scenes, LongHeadlessRun,
                         ::testing::Values(LongRun{"Battle", "--gate 101", ""},
                                           // the loading screen's start button opens the map
                                           LongRun{"Map", "", "200 down 0 320 108\n202 up 0 320 108\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without its font the game would draw boxes for every Chinese text: it names the file and stops.
TEST_F(Executable, AMissingOrDamagedPackFontStopsTheStart) {
    const fs::path res = dir / "res";
    fs::create_directories(res / "w640" / "conf");
    const fs::path font = res / "w640" / "conf" / "Lolita-V2.ttf";
    for (const char* content : {static_cast<const char*>(nullptr), "not a font at all", ""}) {
        SCOPED_TRACE(content ? content : "missing");
        fs::remove(font);
        if (content) std::ofstream(font) << content;
        EXPECT_EQ(run("--headless --frames 5 --res " + res.string()), 1);
        const auto log = engine::FileUtils::readFile((dir / "log.txt").string()).value_or("");
        EXPECT_NE(log.find(font.string()), std::string::npos) << log;
    }
    // The pack's own font starts it.
    fs::copy_file(fs::path(std::getenv("TARROWIND_RES")) / "w640" / "conf" / "Lolita-V2.ttf", font,
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(run("--headless --frames 5 --res " + res.string()), 0);
}

// The diamond plus on the top bar opens the stand-in offer wall, which grants 30 points a
// time; a second run starts from the total the first left, so its grant is new diamonds.
TEST_F(Executable, OfferWallPointsOfAnEarlierRunAreNotGrantedAgain) {
    const fs::path script = dir / "input.txt";
    std::ofstream(script) << "40 down 0 320 108\n41 up 0 320 108\n"  // start
                          << "80 down 0 372 913\n81 up 0 372 913\n"; // diamond plus
    for (int runNumber = 1; runNumber <= 2; ++runNumber) {
        ASSERT_EQ(
            run("--headless --window 640x960 --frames 120 --offer-points 30 --input " + script.string()), 0);
        engine::KeyValueStore saved;
        ASSERT_TRUE(saved.open((dir / "save" / engine::KeyValueStore::kFileName).string()));
        EXPECT_EQ(saved.getInt("user_zhuanshi"), 30 * runNumber) << "run " << runNumber;
    }
}

// The trace shows the fight and the boxes: the goals guide opens with the battle and goes with
// the tap, the boss strikes with both lives, and the empty hammer opens the item store.
TEST_F(Executable, TheTraceCarriesStrikesAndTheBoxesThatOpenAndClose) {
    const fs::path script = dir / "input.txt";
    const fs::path trace = dir / "trace.jsonl";
    std::ofstream(script) << "150 down 0 320 480\n151 up 0 320 480\n600 down 0 152 55\n601 up 0 152 55\n";
    ASSERT_EQ(run("--headless --gate 101 --seed 3 --frames 620 --input " + script.string() + " --trace " +
                  trace.string()),
              0);
    std::vector<Json::Value> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        Json::Value value;
        ASSERT_TRUE(Json::Reader().parse(line, value)) << line;
        const std::string event = value["event"].asString();
        if (event == "box" || event == "box-closed" || event == "strike") lines.push_back(value);
    }
    auto find = [&lines](const std::string& event, const std::string& box) -> const Json::Value* {
        for (const Json::Value& v : lines)
            if (v["event"].asString() == event && (box.empty() || v["box"].asString() == box)) return &v;
        return nullptr;
    };
    const Json::Value* guide = find("box", "MFGameGuideLayer");
    const Json::Value* guideGone = find("box-closed", "MFGameGuideLayer");
    ASSERT_TRUE(guide && guideGone);
    EXPECT_EQ((*guide)["kind"].asInt(), 0);
    EXPECT_GE((*guideGone)["frame"].asInt(), 150);
    // No move is made: only the boss strikes, and each blow takes its damage off the hero.
    std::vector<const Json::Value*> strikes;
    for (const Json::Value& v : lines)
        if (v["event"].asString() == "strike") strikes.push_back(&v);
    ASSERT_GE(strikes.size(), 2u);
    for (size_t i = 1; i < strikes.size(); ++i) {
        const Json::Value &before = *strikes[i - 1], &blow = *strikes[i];
        EXPECT_EQ(blow["by"].asString(), "boss");
        EXPECT_GT(blow["damage"].asInt(), 0);
        EXPECT_EQ(blow["heroLife"].asInt(), before["heroLife"].asInt() - blow["damage"].asInt());
        EXPECT_EQ(blow["bossLife"].asInt(), before["bossLife"].asInt());
    }
    const Json::Value* store = find("box", "MFBuyBox");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ((*store)["kind"].asInt(), 2);
    EXPECT_GE((*store)["frame"].asInt(), 600);
}

// A battle launch the game cannot honour is refused with one line and status 2, before a frame runs.
TEST_F(Executable, ABadBoardOrAnUnknownGateIsRefusedWithStatus2) {
    const fs::path board = dir / "bad-board.txt";
    std::ofstream(board) << "0 1 2 3 4 5 0\n0 1 2 3 4 5 Q\n";
    const fs::path dump = dir / "dump.json";
    const struct {
        std::string args, names;
    } cases[] = {
        {"--gate 101 --board " + board.string() + " --dump-board " + dump.string(), "bad-board.txt"},
        {"--gate 101 --board " + (dir / "missing.txt").string(), "missing.txt"},
        {"--gate 99999", "--gate 99999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run("--headless --frames 5 " + c.args), 2) << c.args;
        const std::string log = engine::FileUtils::readFile((dir / "log.txt").string()).value_or("");
        size_t mentions = 0;
        for (size_t at = log.find(c.names); at != std::string::npos; at = log.find(c.names, at + 1))
            ++mentions;
        EXPECT_EQ(mentions, 1u) << "one message, in one wording:\n" << log;
    }
    EXPECT_FALSE(fs::exists(dump));
}

// The trace holds the whole battle from its first deal on.
TEST_F(Executable, TheTraceStartsWithTheDeal) {
    const fs::path trace = dir / "trace.jsonl";
    ASSERT_EQ(run("--headless --gate 101 --seed 3 --frames 3 --trace " + trace.string()), 0);
    std::ifstream in(trace);
    std::string first;
    ASSERT_TRUE(std::getline(in, first));
    EXPECT_NE(first.find("\"event\":\"dealt\""), std::string::npos) << first;
}

TEST_F(Executable, UnknownOptionsGiveTheUsage) {
    EXPECT_EQ(run("--fly"), 2);
    EXPECT_EQ(run("--frames none"), 2);
    EXPECT_EQ(run("--help"), 0);
    const auto log = engine::FileUtils::readFile((dir / "log.txt").string());
    EXPECT_NE(log.value_or("").find("--screenshot FILE"), std::string::npos);
}

} // namespace
