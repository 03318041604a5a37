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

// A silent engine: accepts every call and plays nothing (headless runs and before a device opens).
class SilentAudioEngine : public AudioEngine {
  public:
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic(bool) override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return false; }
    void setBackgroundMusicVolume(float) override {}
    void setEffectsVolume(float) override {}
    unsigned playEffect(const std::string&, bool) override { return 0; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    void end() override {}
};

// Plays nothing and notes every call in order, one line each: the call's name, then its
// arguments separated by single spaces. Flags appear only when set:
//   "preloadBackgroundMusic music/a.mp3"     "playBackgroundMusic music/a.mp3 loop"
//   "playBackgroundMusic music/a.mp3"        "stopBackgroundMusic" / "stopBackgroundMusic release"
//   "pauseBackgroundMusic"  "resumeBackgroundMusic"  "setBackgroundMusicVolume 0.5"
//   "setEffectsVolume 0"    "playEffect music/b.mp3" / "playEffect music/b.mp3 loop"
//   "stopEffect 3"  "stopAllEffects"  "pauseAllEffects"  "resumeAllEffects"
//   "preloadEffect music/b.mp3"  "unloadEffect music/b.mp3"  "end"
// Volumes are printed with %g; effect ids count from 1.
class RecordingAudioEngine : public AudioEngine {
  public:
    std::vector<std::string> calls;
    // True between play (or resume) and stop or pause.
    bool musicPlaying = false;
    // How many times `call` was noted, e.g. count("playEffect music/music_win.mp3").
    size_t count(const std::string& call) const;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying; }
    void setBackgroundMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    unsigned playEffect(const std::string& path, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void end() override;

  private:
    unsigned m_nextId = 1;
    bool m_hasMusic = false; // started and not stopped, so resume has something to resume
};

} // namespace engine
