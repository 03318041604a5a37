/*
 * Plays generated sound files through the SDL_mixer engine and checks its state, both through the
 * engine's own calls and by asking SDL_mixer for volumes and channel counts. Each test first makes
 * a SoundFolder, which writes the files and points FileUtils at them, and then the engine. As
 * locals are destroyed in reverse, the engine is gone before its files are deleted. The last two
 * tests cover an engine that has no device or has been ended.
 */
#include "engine/backend/SdlAudioEngine.h"

#include "engine/services/FileUtils.h"
#include "engine/services/LogCapture.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::SdlAudioEngine;

namespace {

// Writes the bytes in the host's order. WAV fields are little-endian, so the helpers count on a
// little-endian host.
void put32(std::ofstream& out, uint32_t v) {
    out.write(reinterpret_cast<const char*>(&v), 4);
}
void put16(std::ofstream& out, uint16_t v) {
    out.write(reinterpret_cast<const char*>(&v), 2);
}

// A mono 16-bit tone, long enough to still be sounding while a test looks at it.
void writeTone(const fs::path& file, double seconds) {
    const uint32_t rate = 22050, samples = uint32_t(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of headers plus two per sample.
    // Three seconds are 66150 samples, so 132336.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The length of the format block, followed by its fields: PCM, one channel, sample rate, bytes
    // a second, bytes per sample frame and bits per sample. They must agree with each other and
    // with the 16-bit samples written below.
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        put16(out, uint16_t(int16_t(8000 * std::sin(i * 0.06))));
}

struct SoundFolder {
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("audio-" + std::to_string(::getpid()));
    SoundFolder() {
        // No real device in tests, whatever the runner passed along.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        fs::create_directories(root / "music");
        writeTone(root / "music/tone.wav", 3);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything loads it.
        std::ofstream(root / "music/broken.mp3") << "not a sound at all";
        engine::FileUtils::instance().setResourceRoot(root.string());
    }
    ~SoundFolder() { fs::remove_all(root); }
};

} // namespace

TEST(SdlAudioEngine, MusicPlaysPausesResumesAndStops) {
    SoundFolder folder;
    SdlAudioEngine audio;
    ASSERT_TRUE(audio.isActive());
    audio.setBackgroundMusicVolume(0.5f);
    audio.playBackgroundMusic("music/tone.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // -1 only asks for the volume. Half of SDL_mixer's maximum of 128 is 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    audio.pauseBackgroundMusic();
    // Paused music counts as not playing.
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Released data loads again on the next play.
    audio.playBackgroundMusic("music/tone.wav", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Above the range, so it must be held at the maximum.
    audio.setBackgroundMusicVolume(3.f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

TEST(SdlAudioEngine, ManyEffectsAtOnceGetChannelsAndTheirOwnIds) {
    SoundFolder folder;
    SdlAudioEngine audio;
    ASSERT_TRUE(audio.isActive());
    // Set before the crowd arrives. The later query returns the average over the channels, so
    // newly opened ones left at full volume would lift it above 64.
    audio.setEffectsVolume(0.5f);
    std::set<unsigned> ids;
    // More than the 8 channels SDL_mixer starts with. The tone lasts 3 s, so the first ones should
    // still sound when the fortieth starts.
    for (int i = 0; i < 40; ++i) {
        unsigned id = audio.playEffect("music/tone.wav", false);
        EXPECT_NE(id, 0u);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 40u);
    EXPECT_EQ(Mix_Playing(-1), 40);
    // Channels opened for the crowd play at the chosen volume too.
    EXPECT_EQ(Mix_Volume(-1, -1), 64);

    unsigned first = *ids.begin();
    audio.stopEffect(first);
    EXPECT_EQ(Mix_Playing(-1), 39);
    // The freed channel is reused; the old id must not stop the newcomer.
    unsigned newcomer = audio.playEffect("music/tone.wav", false);
    // The low byte of an id is its channel. The rest must differ between two users of one channel,
    // or the old id below would stop the new sound.
    EXPECT_EQ(newcomer & 0xFF, first & 0xFF);
    audio.stopEffect(first);
    EXPECT_EQ(Mix_Playing(-1), 40);

    audio.pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 40);
    audio.resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    audio.unloadEffect("music/tone.wav");
    // Unloading has to stop the channels still playing the sound, whose samples are about to go.
    EXPECT_EQ(Mix_Playing(-1), 0);
    // Unloaded sounds load again when asked.
    EXPECT_NE(audio.playEffect("music/tone.wav", true), 0u);
    audio.stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST(SdlAudioEngine, MissingOrBrokenFilesWarnOnceAndPlayNothing) {
    SoundFolder folder;
    SdlAudioEngine audio;
    ASSERT_TRUE(audio.isActive());
    // Starts after the engine is up, so only warnings about the files are counted.
    LogCapture log;
    for (const char* name : {"music/missing.mp3", "music/broken.mp3"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(audio.playEffect(name, false), 0u);
        EXPECT_EQ(audio.playEffect(name, false), 0u);
        // The third try for the same name; six tries over two files must leave just two warnings.
        audio.playBackgroundMusic(name, true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    }
    EXPECT_EQ(log.warnings.size(), 2u);
    EXPECT_TRUE(log.mentions("music/missing.mp3"));
    EXPECT_TRUE(log.mentions("music/broken.mp3"));
}

TEST(SdlAudioEngine, WithoutADeviceItStaysSilent) {
    SoundFolder folder;
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Made before the engine, as the warning comes from its constructor.
    LogCapture log;
    SdlAudioEngine audio;
    EXPECT_FALSE(audio.isActive());
    EXPECT_EQ(log.warnings.size(), 1u);
    EXPECT_EQ(audio.playEffect("music/tone.wav", false), 0u);
    audio.playBackgroundMusic("music/tone.wav", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Without a device these calls have nothing to act on and must simply return.
    audio.pauseAllEffects();
    audio.end();
}

TEST(SdlAudioEngine, EndLeavesItSilent) {
    SoundFolder folder;
    SdlAudioEngine audio;
    ASSERT_TRUE(audio.isActive());
    audio.playBackgroundMusic("music/tone.wav", true);
    // Called while music is playing, so ending must also stop what sounds.
    audio.end();
    EXPECT_FALSE(audio.isActive());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.playEffect("music/tone.wav", false), 0u);
}
