/*
 * Follows the sound switches from storage to playback: MFLocalData keeps the two flags, and
 * NWAudioManager turns requests into calls on the installed audio engine. A recording engine takes
 * the place of a real one, and the tests compare its list of calls, order included. Music that is
 * switched off still plays at volume 0, whereas a switched-off effect is not started at all.
 */
#include "game/FreshStore.h"
#include "platform/MFLocalData.h"
#include "platform/NWAudioManager.h"

#include "engine/services/AudioEngine.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

class SoundSwitches : public ::testing::Test {
  protected:
    void SetUp() override {
        auto engine = std::make_unique<engine::RecordingAudioEngine>();
        // The raw pointer is taken before the move, after which the engine belongs to AudioEngine;
        // it holds until another instance is set.
        audio = engine.get();
        engine::AudioEngine::setInstance(std::move(engine));
    }
    void TearDown() override { engine::AudioEngine::setInstance(nullptr); }
    FreshStore fresh;
    engine::RecordingAudioEngine* audio = nullptr;
};

TEST_F(SoundSwitches, BothReadOnUntilWrittenAndPersist) {
    EXPECT_TRUE(MFLocalData::getMusic());
    EXPECT_TRUE(MFLocalData::getEffect());
    MFLocalData::saveMusic(false);
    MFLocalData::saveEffect(false);
    // Closing makes the reads below come from the saved file; with a default of true, a false can
    // only be a stored value.
    engine::KeyValueStore::instance().close();
    EXPECT_FALSE(engine::KeyValueStore::instance().getBool("MUSIC", true));
    EXPECT_FALSE(engine::KeyValueStore::instance().getBool("Effect", true));
    EXPECT_FALSE(MFLocalData::getMusic());
    EXPECT_FALSE(MFLocalData::getEffect());
}

TEST_F(SoundSwitches, MusicOffKeepsPlayingSilentlyAndTurnsAudibleAtOnce) {
    MFLocalData::saveMusic(false);
    // Drops whatever saving the switch sent, so the list starts with the playback.
    audio->calls.clear();
    NWAudioManager::playBGMusicGame();
    MFLocalData::saveMusic(true);
    NWAudioManager::stopBGMusic();
    EXPECT_FALSE(NWAudioManager::isBGMusicOn());
    NWAudioManager::resumeBGMusic();
    EXPECT_TRUE(NWAudioManager::isBGMusicOn());
    // Volume 0 goes out both before and after the start of the track; switching on sends 0.5
    // without a restart, and resuming sends 0.5 again.
    EXPECT_EQ(audio->calls,
              (Calls{"setBackgroundMusicVolume 0", "playBackgroundMusic music/music_bg.mp3 loop",
                     "setBackgroundMusicVolume 0", "setBackgroundMusicVolume 0.5", "stopBackgroundMusic",
                     "resumeBackgroundMusic", "setBackgroundMusicVolume 0.5"}));
}

// A back end that opens every track at full volume, as some players do.
class FreshPlayerAudio : public engine::RecordingAudioEngine {
  public:
    // The level a listener would hear now; starting or resuming a track puts it back to 1.
    float volume = 1;
    void playBackgroundMusic(const std::string& path, bool loop) override {
        RecordingAudioEngine::playBackgroundMusic(path, loop);
        volume = 1;
    }
    void resumeBackgroundMusic() override {
        RecordingAudioEngine::resumeBackgroundMusic();
        volume = 1;
    }
    void setBackgroundMusicVolume(float v) override {
        RecordingAudioEngine::setBackgroundMusicVolume(v);
        volume = v;
    }
};

TEST_F(SoundSwitches, SwitchedOffMusicStaysSilentOnABackEndThatResetsItsVolume) {
    auto engine = std::make_unique<FreshPlayerAudio>();
    FreshPlayerAudio* player = engine.get();
    // Replaces the engine of SetUp, so audio must not be used from here on.
    engine::AudioEngine::setInstance(std::move(engine));
    MFLocalData::saveMusic(false);
    NWAudioManager::playBGMusic("music/music_fight_1.mp3", true);
    // Only a volume call made after the start can give 0, since the start itself resets it to 1.
    EXPECT_EQ(player->volume, 0);
    NWAudioManager::stopBGMusic();
    NWAudioManager::resumeBGMusic();
    EXPECT_EQ(player->volume, 0);
    MFLocalData::saveMusic(true);
    EXPECT_EQ(player->volume, NWAudioManager::kMusicVolume);
    EXPECT_EQ(player->count("playBackgroundMusic music/music_fight_1.mp3 loop"), 1u); // no restart
}

TEST_F(SoundSwitches, EffectsFollowTheirSwitchAndLeaveMusicAlone) {
    NWAudioManager::playBGMusic("music/music_index.mp3", true);
    NWAudioManager::playEffect("music/btn.mp3", true);
    MFLocalData::saveEffect(false);
    NWAudioManager::playEffect("music/hit.mp3");
    MFLocalData::saveEffect(true);
    NWAudioManager::playEffect("music/win.mp3");
    // The hit effect, asked for while the switch was off, is missing from the list, and the
    // effects switch itself adds no volume call.
    EXPECT_EQ(
        audio->calls,
        (Calls{"setBackgroundMusicVolume 0.5", "playBackgroundMusic music/music_index.mp3 loop",
               "setBackgroundMusicVolume 0.5", "playEffect music/btn.mp3", "playEffect music/win.mp3"}));
}

TEST_F(SoundSwitches, PreloadsAndVolumesPassStraightThrough) {
    NWAudioManager::preloadBackgroundMusic("music/music_login_bg.mp3");
    NWAudioManager::preloadEffectMusic("music/btn.mp3");
    NWAudioManager::setEffectVolume(0.25f);
    NWAudioManager::setBGMusicVolume(0.75f);
    // The true argument is what adds release to the recorded stop.
    NWAudioManager::stopBGMusic(true);
    NWAudioManager::end();
    EXPECT_EQ(audio->calls, (Calls{"preloadBackgroundMusic music/music_login_bg.mp3",
                                   "preloadEffect music/btn.mp3", "setEffectsVolume 0.25",
                                   "setBackgroundMusicVolume 0.75", "stopBackgroundMusic release", "end"}));
}

} // namespace
