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
    engine::KeyValueStore::instance().close();
    EXPECT_FALSE(engine::KeyValueStore::instance().getBool("MUSIC", true));
    EXPECT_FALSE(engine::KeyValueStore::instance().getBool("Effect", true));
    EXPECT_FALSE(MFLocalData::getMusic());
    EXPECT_FALSE(MFLocalData::getEffect());
}

TEST_F(SoundSwitches, MusicOffKeepsPlayingSilentlyAndTurnsAudibleAtOnce) {
    MFLocalData::saveMusic(false);
    audio->calls.clear();
    NWAudioManager::playBGMusicGame();
    MFLocalData::saveMusic(true);
    NWAudioManager::stopBGMusic();
    EXPECT_FALSE(NWAudioManager::isBGMusicOn());
    NWAudioManager::resumeBGMusic();
    EXPECT_TRUE(NWAudioManager::isBGMusicOn());
    EXPECT_EQ(audio->calls,
              (Calls{"setBackgroundMusicVolume 0", "playBackgroundMusic music/music_bg.mp3 loop",
                     "setBackgroundMusicVolume 0.5", "stopBackgroundMusic", "resumeBackgroundMusic"}));
}

TEST_F(SoundSwitches, EffectsFollowTheirSwitchAndLeaveMusicAlone) {
    NWAudioManager::playBGMusic("music/music_index.mp3", true);
    NWAudioManager::playEffect("music/btn.mp3", true);
    MFLocalData::saveEffect(false);
    NWAudioManager::playEffect("music/hit.mp3");
    MFLocalData::saveEffect(true);
    NWAudioManager::playEffect("music/win.mp3");
    EXPECT_EQ(audio->calls,
              (Calls{"setBackgroundMusicVolume 0.5", "playBackgroundMusic music/music_index.mp3 loop",
                     "playEffect music/btn.mp3", "playEffect music/win.mp3"}));
}

TEST_F(SoundSwitches, PreloadsAndVolumesPassStraightThrough) {
    NWAudioManager::preloadBackgroundMusic("music/music_login_bg.mp3");
    NWAudioManager::preloadEffectMusic("music/btn.mp3");
    NWAudioManager::setEffectVolume(0.25f);
    NWAudioManager::setBGMusicVolume(0.75f);
    NWAudioManager::stopBGMusic(true);
    NWAudioManager::end();
    EXPECT_EQ(audio->calls, (Calls{"preloadBackgroundMusic music/music_login_bg.mp3",
                                   "preloadEffect music/btn.mp3", "setEffectsVolume 0.25",
                                   "setBackgroundMusicVolume 0.75", "stopBackgroundMusic release", "end"}));
}

} // namespace
