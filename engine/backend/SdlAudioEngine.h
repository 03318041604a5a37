#pragma once
// Music and effects through SDL2_mixer. Files are found with FileUtils and decoded once,
// then kept until unloaded. Without an audio device it logs once and stays silent.
// Main thread only.
#include "engine/services/AudioEngine.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class SdlAudioEngine : public AudioEngine {
  public:
    // Opens the default audio device (44.1 kHz stereo).
    SdlAudioEngine();
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    // Whether a device is open; false after a failed start or end().
    bool isActive() const { return m_active; }

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    // Started and neither stopped, paused nor run to its end.
    bool isBackgroundMusicPlaying() const override;
    // 0 … 1, kept across tracks.
    void setBackgroundMusicVolume(float volume) override;
    // 0 … 1, for every effect playing and to come.
    void setEffectsVolume(float volume) override;

    // Plays on a free channel (more are opened when all are busy); the id names this one
    // playing, so a stale id never stops a later sound on the same channel.
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& path) override;
    // Stops the effect wherever it plays and frees its samples.
    void unloadEffect(const std::string& path) override;
    // Frees everything and closes the device; the engine is silent afterwards.
    void end() override;

  private:
    _Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    // Full path of a sound, or empty with one warning per missing name.
    std::string resolve(const std::string& path);
    void warnOnce(const std::string& path, const char* what, const char* why);
    int freeChannel();

    bool m_active = false;
    std::map<std::string, _Mix_Music*> m_music;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::set<std::string> m_warned;
    std::string m_currentMusic;
    std::vector<unsigned> m_channelIds; // id of the sound last started on each channel
    unsigned m_plays = 0;
    int m_effectsVolume = 128;
};

} // namespace engine
