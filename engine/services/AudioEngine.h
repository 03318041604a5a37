#pragma once
// Background music and sound effects behind one interface: SDL2_mixer on the
// desktop, silence headless, and a recorder that notes every call for tests.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioEngine {
  public:
    virtual ~AudioEngine() = default;

    // The engine in use; a silent one until setInstance() installs another.
    static AudioEngine& instance();
    static void setInstance(std::unique_ptr<AudioEngine> engine);

    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // Returns an effect id (0 when it could not play).
    virtual unsigned playEffect(const std::string& path, bool loop = false) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void end() = 0;
};

// Notes every call as "name" or "name path" in order; plays nothing.
class RecordingAudioEngine : public AudioEngine {
  public:
    std::vector<std::string> calls;
    bool musicPlaying = false;
    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying; }
    void setBackgroundMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void end() override;

  private:
    unsigned m_nextId = 1;
};

} // namespace engine
