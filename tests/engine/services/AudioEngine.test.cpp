/*
 * Swaps the shared audio engine and checks the recording one, which turns calls into lines of
 * text. The first test goes through the shared instance: silent by default, replaced by a
 * recorder, then silent again. The second drives a recorder of its own and compares its whole log,
 * so the order of the calls matters as much as their wording.
 */
#include "engine/services/AudioEngine.h"

#include <gtest/gtest.h>

using engine::AudioEngine;
using engine::RecordingAudioEngine;

TEST(AudioEngine, SilentUntilAnotherIsInstalled) {
    AudioEngine& silent = AudioEngine::instance();
    // Id 0 stands for no sound started; the recorder's ids begin at 1.
    EXPECT_EQ(silent.playEffect("music/music_click.mp3"), 0u);
    silent.playBackgroundMusic("music/music_index.mp3", true);
    EXPECT_FALSE(silent.isBackgroundMusicPlaying());

    auto recorder = std::make_unique<RecordingAudioEngine>();
    // Taken before ownership moves to the engine, and usable only until the next setInstance
    // replaces the recorder.
    RecordingAudioEngine* seen = recorder.get();
    AudioEngine::setInstance(std::move(recorder));
    AudioEngine::instance().playEffect("music/music_click.mp3");
    EXPECT_EQ(seen->calls, std::vector<std::string>{"playEffect music/music_click.mp3"});

    // Installing nothing brings the silent engine back rather than leaving none.
    AudioEngine::setInstance(nullptr);
    EXPECT_EQ(AudioEngine::instance().playEffect("music/music_click.mp3"), 0u);
}

TEST(AudioEngine, RecorderNotesEveryCallInItsDocumentedForm) {
    RecordingAudioEngine rec;
    AudioEngine& audio = rec;
    audio.preloadBackgroundMusic("music/music_login_bg.mp3");
    audio.setBackgroundMusicVolume(0.5f);
    audio.playBackgroundMusic("music/music_fight_2.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(true);
    // After a stop there is nothing to resume: the call is still logged, but the music stays off,
    // unlike after a pause.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("music/music_index.mp3", false);
    audio.stopBackgroundMusic();
    audio.setEffectsVolume(0);
    unsigned first = audio.playEffect("music/music_win.mp3");
    unsigned second = audio.playEffect("music/music_win.mp3", true);
    audio.stopEffect(second);
    audio.stopAllEffects();
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.preloadEffect("music/music_click.mp3");
    audio.unloadEffect("music/music_click.mp3");
    audio.end();

    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    const std::vector<std::string> expected = {
        "preloadBackgroundMusic music/music_login_bg.mp3",
        "setBackgroundMusicVolume 0.5",
        "playBackgroundMusic music/music_fight_2.mp3 loop",
        "pauseBackgroundMusic",
        "resumeBackgroundMusic",
        "stopBackgroundMusic release",
        "resumeBackgroundMusic",
        "playBackgroundMusic music/music_index.mp3",
        "stopBackgroundMusic",
        "setEffectsVolume 0",
        "playEffect music/music_win.mp3",
        "playEffect music/music_win.mp3 loop",
        "stopEffect 2",
        "stopAllEffects",
        "pauseAllEffects",
        "resumeAllEffects",
        "preloadEffect music/music_click.mp3",
        "unloadEffect music/music_click.mp3",
        "end",
    };
    // The isBackgroundMusicPlaying queries leave no line in the log.
    EXPECT_EQ(rec.calls, expected);
    // Counts whole lines, not prefixes: the looped call begins with the same text but ends in "
    // loop", so the result is 1.
    EXPECT_EQ(rec.count("playEffect music/music_win.mp3"), 1u);
}
