#pragma once
// The phone's sound: music and effects played by the Java host (static methods of
// com.obel.quillmarsh.Tarrowind: a SoundPool for effects, a MediaPlayer for music). Sounds are
// found with FileUtils here and handed over by their full name (a package asset, or a file when
// absolute). A missing method or a Java exception counts as silence. Main thread only.
#include "engine/services/AudioEngine.h"

#include <set>
#include <string>

class JniAudioEngine final : public engine::AudioEngine {
  public:
    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    // The host's id for this one playing (0 when it could not start).
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void end() override;

  private:
    // The sound's full name, or empty with one warning per missing name.
    std::string resolve(const std::string& path);
    std::set<std::string> m_warned;
};
