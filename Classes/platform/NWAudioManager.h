#pragma once
// The one door through which the game plays sound. Music keeps playing when switched off,
// only at volume 0, so switching it on is heard at once; effects are skipped while their
// switch is off. Main thread only.
#include <string>

class NWAudioManager {
  public:
    NWAudioManager() = delete;
    static constexpr float kMusicVolume = 0.5f;

    static void playBGMusic(const std::string& file, bool loop);
    // `flag` changes nothing; kept for the callers that pass one.
    static void playEffect(const std::string& file, bool flag = false);
    static void setBGMusicVolume(float volume);
    static void setEffectVolume(float volume);
    static void stopBGMusic(bool release = false);
    static void resumeBGMusic();
    // Whether music was last started or resumed rather than stopped.
    static bool isBGMusicOn();
    static void preloadBackgroundMusic(const std::string& file);
    static void preloadEffectMusic(const std::string& file);
    static void end();
    // The battle's own loop, "music/music_bg.mp3".
    static void playBGMusicGame();
};
