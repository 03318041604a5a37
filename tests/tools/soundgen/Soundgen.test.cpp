/*
 * Checks the generated sound pack from two sides: the table of sounds in memory, and the MP3 files
 * the build has already written. Names, pitch and encoding are tested straight from the table,
 * while the fixture opens SDL_mixer without a sound device to decode the files back to samples.
 * The pack must therefore be built before these tests run, with SOUNDGEN_OUT naming its directory
 * unless it lies in res-parts under the working directory.
 */
#include "Sounds.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using soundgen::allSounds;

namespace {

fs::path packDir() {
    const char* out = std::getenv("SOUNDGEN_OUT");
    return out ? fs::path(out) : fs::path("res-parts");
}

// Decodes with the mixer the game uses, into 16-bit mono at 44.1 kHz.
class SoundgenDecode : public ::testing::Test {
  protected:
    // The dummy driver lets this run on machines without sound. It must be set before the audio
    // subsystem starts, and the final 0 keeps a driver the caller has already chosen.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        // The mixer converts each chunk it loads to the format opened here, so this line decides
        // that decode gets 16-bit mono samples.
        ASSERT_EQ(Mix_OpenAudio(soundgen::kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    // Closes in the reverse order of SetUp, as the mixer runs on top of SDL's audio.
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Works only while the mixer is open. A file that fails to load gives an empty vector, so
    // callers check for that before they measure anything.
    static std::vector<int16_t> decode(const fs::path& file) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) return {};
        // alen counts bytes, two to a sample. The samples are copied because freeing the chunk
        // frees its buffer.
        std::vector<int16_t> pcm(chunk->alen / 2);
        std::memcpy(pcm.data(), chunk->abuf, pcm.size() * 2);
        Mix_FreeChunk(chunk);
        return pcm;
    }
};

// The loudness of a stretch of samples. The count must not be 0 and the stretch must lie inside
// pcm; the sum is a double because the squares of a few loud samples already overflow an int.
double rms(const std::vector<int16_t>& pcm, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += double(pcm[i]) * pcm[i];
    return std::sqrt(sum / double(count));
}

// Binary mode keeps the bytes as they are, which the comparison with a fresh encoding needs.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

TEST(Soundgen, MakesEverySoundTheGameAsksFor) {
    std::set<std::string> made;
    for (const auto& s : allSounds())
        EXPECT_TRUE(made.insert(s.file).second) << "twice: " << s.file;
    // Names the game code plays or preloads.
    std::vector<std::string> asked = {"music_login_bg",
                                      "music_index_bg",
                                      "music_login",
                                      "music_index",
                                      "music_fight_1",
                                      "music_fight_2",
                                      "music_bg",
                                      "music_click",
                                      "music_list",
                                      "music_miss",
                                      "music_cuizi",
                                      "music_pai_miss",
                                      "music_bomb_click",
                                      "music_skillRay",
                                      "attack_Boxing",
                                      "music_attack_cisha",
                                      "music_skill_1007_daotan",
                                      "music_1004_feng",
                                      "skill_1005_shen",
                                      "music_skill_1007_fire",
                                      "music_1008_yanwei",
                                      "music_skill_1009_bisha",
                                      "skill_1016_jiguang",
                                      "music_skill_1001",
                                      "music_skill_1002_2",
                                      "music_skill_1002",
                                      "music_1003_niaojiao",
                                      "music_1004_ray",
                                      "music_1008_bomb",
                                      "music_baozou_zhunbei",
                                      "music_baozou_start",
                                      "music_win",
                                      "music_loss",
                                      "music_star_drop",
                                      "music_huanhu",
                                      "music_hengfu",
                                      "music_buy",
                                      "music_zhaomu",
                                      "music_jinhua"};
    // Combos have a pop for 3 to 8 tiles, but a cheer only for 3 to 7.
    for (int n = 3; n <= 8; ++n)
        asked.push_back("music_miss_" + std::to_string(n));
    for (int n = 3; n <= 7; ++n)
        asked.push_back("music_good_" + std::to_string(n));
    for (const auto& name : asked)
        EXPECT_TRUE(made.count("music/" + name + ".mp3")) << name;
    // Every name asked for is in the table, so equal sizes mean that the table has nothing more.
    // This holds as long as no name is listed twice above; a new sound needs an entry here as well
    // as in the table.
    EXPECT_EQ(made.size(), asked.size());

    // The pack holds exactly these, nothing stale.
    std::set<std::string> onDisk;
    for (const auto& entry : fs::directory_iterator(packDir() / "music"))
        onDisk.insert("music/" + entry.path().filename().string());
    // Compares both ways: a file missing from the pack fails, and so does one left over from a
    // sound since removed or renamed.
    EXPECT_EQ(onDisk, made);
}

TEST_F(SoundgenDecode, EveryFileDecodesAsMusicAndAsAnEffect) {
    for (const auto& sound : allSounds()) {
        SCOPED_TRACE(sound.file);
        fs::path file = packDir() / sound.file;
        // Streamed music and effects loaded whole go through different mixer calls, so each file
        // has to pass both.
        Mix_Music* music = Mix_LoadMUS(file.c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        Mix_FreeMusic(music);
        std::vector<int16_t> pcm = decode(file);
        ASSERT_FALSE(pcm.empty()) << Mix_GetError();
        double seconds = double(pcm.size()) / soundgen::kRate;
        if (sound.isMusic) {
            EXPECT_GE(seconds, 10.0);
            EXPECT_LE(seconds, 30.0);
        } else {
            EXPECT_LT(seconds, 1.0);
        }
        // 300 is about one percent of the 16-bit full scale of 32,767.
        EXPECT_GT(rms(pcm, 0, pcm.size()), 300.0) << "nearly silent";
    }
}

TEST_F(SoundgenDecode, MusicLoopsWithoutAGapOrAJump) {
    for (const auto& sound : allSounds()) {
        if (!sound.isMusic) continue;
        SCOPED_TRACE(sound.file);
        std::vector<int16_t> pcm = decode(packDir() / sound.file);
        // More than a second of sound, so the short stretch measured at the start fits and the
        // list of steps is not empty.
        ASSERT_GT(pcm.size(), size_t(soundgen::kRate));
        // Whole bars, to the sample: the decoder drops the encoder's padding.
        EXPECT_EQ(long(pcm.size()), sound.render().frames());
        // No silence at the loop point (the end rings on into the start) ...
        size_t edge = soundgen::kRate / 20;
        EXPECT_GT(rms(pcm, 0, edge), 0.1 * rms(pcm, 0, pcm.size()));
        // ... and no step there bigger than the music takes anywhere else.
        std::vector<int> steps;
        for (size_t i = 1; i < pcm.size(); ++i)
            steps.push_back(std::abs(pcm[i] - pcm[i - 1]));
        // Puts in place the step that 99.9 percent of the others do not exceed, without a full
        // sort. In 20 seconds of music, 882,000 samples, some 880 steps may be larger, so a few
        // sharp attacks cannot raise the limit.
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
        int usual = steps[steps.size() * 999 / 1000];
        // When the piece loops, the last sample is followed by the first, so their difference is
        // the step heard there.
        EXPECT_LE(std::abs(pcm.front() - pcm.back()), usual);
    }
}

TEST(Soundgen, SameBytesEveryRun) {
    for (const char* name : {"music/music_click.mp3", "music/music_fight_1.mp3", "music/music_huanhu.mp3"}) {
        SCOPED_TRACE(name);
        // begin and end come from separate calls, so allSounds must hand out the same container
        // each time.
        auto it = std::find_if(allSounds().begin(), allSounds().end(),
                               [&](const auto& s) { return s.file == name; });
        ASSERT_NE(it, allSounds().end());
        // These have to be the bit rates the build encodes with, or the comparison with the pack's
        // copy fails.
        int kbps = it->isMusic ? 96 : 80;
        std::string once = soundgen::encodeMp3(it->render(), kbps);
        // Renders again instead of reusing the first buffer, so state carried over from one render
        // to the next shows up too.
        EXPECT_EQ(once, soundgen::encodeMp3(it->render(), kbps));
        // The build made its copy in another process.
        EXPECT_EQ(once, readAll(packDir() / name));
    }
}

TEST(Soundgen, ComboPopsRiseWithTheCombo) {
    double previous = 0;
    for (int n = 3; n <= 8; ++n) {
        SCOPED_TRACE(n);
        std::string name = "music/music_miss_" + std::to_string(n) + ".mp3";
        auto it = std::find_if(allSounds().begin(), allSounds().end(),
                               [&](const auto& s) { return s.file == name; });
        ASSERT_NE(it, allSounds().end());
        // Measures the rendered samples and not the MP3, so no mixer is needed here.
        soundgen::Buffer b = it->render();
        // Zero crossings per second follow the pitch.
        int crossings = 0;
        for (long i = 1; i < b.frames(); ++i)
            crossings += (b.samples[size_t(i - 1)] < 0) != (b.samples[size_t(i)] < 0);
        // A pure tone crosses zero twice per cycle, so 440 Hz gives about 880 a second. Dividing
        // by the length lets pops of different duration be compared.
        double rate = crossings / (double(b.frames()) / soundgen::kRate);
        // Strictly higher each time: two combos with the same pitch fail.
        EXPECT_GT(rate, previous);
        previous = rate;
    }
}
