/*
 * Plays music and effects through SDL_mixer, loading each file on first use and caching it by the
 * path it was asked for. The constructor opens the device and sets m_active; while that is false,
 * playback calls do nothing. Effects run on a pool of mixer channels that grows on demand, and
 * m_channelIds remembers which play each channel last started so that stopEffect can tell an old
 * id from a current one. end() frees the caches before it closes the device, and the destructor
 * relies on it.
 */
#include "engine/backend/SdlAudioEngine.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace engine {

namespace {
constexpr int kFirstChannels = 32;
// Enough for every star of a result box sounding at once, with room to spare.
constexpr int kMostChannels = 128;

int mixerVolume(float volume) {
    // Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 + 0.5, cut to
    // 90.
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}
} // namespace

SdlAudioEngine::SdlAudioEngine() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ENGINE_LOGW("audio: no sound (%s)", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3);
    // A failure here takes back the steps before it, because end() does nothing while m_active is
    // false.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        ENGINE_LOGW("audio: no sound (%s)", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_active = true;
    // One entry per channel the mixer really allocated; 0 stands for no play yet.
    m_channelIds.assign(size_t(Mix_AllocateChannels(kFirstChannels)), 0);
}

SdlAudioEngine::~SdlAudioEngine() {
    end();
}

void SdlAudioEngine::warnOnce(const std::string& path, const char* what, const char* why) {
    // insert reports true only the first time, so a path is warned about once, whatever the
    // reason.
    if (m_warned.insert(path).second) ENGINE_LOGW("audio: %s %s: %s", what, path.c_str(), why);
}

std::string SdlAudioEngine::resolve(const std::string& path) {
    std::string full = FileUtils::instance().fullPathForFilename(path);
    if (full.empty()) warnOnce(path, "sound", "not found");
    return full;
}

// Failures are not cached: a later call tries the file again, though without a second warning.
Mix_Music* SdlAudioEngine::music(const std::string& path) {
    if (!m_active) return nullptr;
    if (auto it = m_music.find(path); it != m_music.end()) return it->second;
    std::string full = resolve(path);
    if (full.empty()) return nullptr;
    Mix_Music* m = Mix_LoadMUS(full.c_str());
    if (!m) {
        warnOnce(path, "cannot decode music", Mix_GetError());
        return nullptr;
    }
    return m_music[path] = m;
}

Mix_Chunk* SdlAudioEngine::chunk(const std::string& path) {
    if (!m_active) return nullptr;
    if (auto it = m_chunks.find(path); it != m_chunks.end()) return it->second;
    std::string full = resolve(path);
    if (full.empty()) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV(full.c_str());
    if (!c) {
        warnOnce(path, "cannot decode effect", Mix_GetError());
        return nullptr;
    }
    return m_chunks[path] = c;
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& path) {
    music(path);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    Mix_Music* m = music(path);
    if (!m) return;
    // For music the count is the number of plays, so 1 means once and -1 means endlessly.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        ENGINE_LOGW("audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
        return;
    }
    m_currentMusic = path;
}

void SdlAudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!m_active) return;
    Mix_HaltMusic();
    if (releaseData) {
        // m_currentMusic still names a track that ran to its end, so its data can be released then
        // too.
        if (auto it = m_music.find(m_currentMusic); it != m_music.end()) {
            Mix_FreeMusic(it->second);
            m_music.erase(it);
        }
    }
    m_currentMusic.clear();
}

void SdlAudioEngine::pauseBackgroundMusic() {
    if (m_active) Mix_PauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic() {
    if (m_active) Mix_ResumeMusic();
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    // The mixer counts paused music as playing, hence the second test.
    return m_active && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    if (m_active) Mix_VolumeMusic(mixerVolume(volume));
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    // Kept even without a device, and needed again when freeChannel opens more channels.
    m_effectsVolume = mixerVolume(volume);
    if (m_active) Mix_Volume(-1, m_effectsVolume);
}

// Gives the first idle channel, else doubles the pool (32, 64, 128) and returns the first new one,
// whose index is the old count. The result is -1 at the limit or when the mixer adds none.
int SdlAudioEngine::freeChannel() {
    int channels = int(m_channelIds.size());
    for (int ch = 0; ch < channels; ++ch)
        if (!Mix_Playing(ch)) return ch;
    if (channels >= kMostChannels) return -1;
    m_channelIds.resize(size_t(Mix_AllocateChannels(std::min(channels * 2, kMostChannels))), 0);
    // New channels start at full volume.
    Mix_Volume(-1, m_effectsVolume);
    return int(m_channelIds.size()) > channels ? channels : -1;
}

unsigned SdlAudioEngine::playEffect(const std::string& path, bool loop) {
    Mix_Chunk* c = chunk(path);
    if (!c) return 0;
    int ch = freeChannel();
    if (ch < 0) {
        ENGINE_LOGW("audio: effect %s dropped, all %d channels busy", path.c_str(), int(m_channelIds.size()));
        return 0;
    }
    // For effects the count is the number of repeats, so 0 plays once, unlike the music call.
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
        ENGINE_LOGW("audio: cannot play effect %s: %s", path.c_str(), Mix_GetError());
        return 0;
    }
    // Low byte: channel + 1; the rest counts plays so that ids are not reused soon.
    unsigned id = (++m_plays << 8) | unsigned(ch + 1);
    // The third play, on channel 2, gets 3 * 256 + 3 = 771. With at most 128 channels, channel + 1
    // fits the low byte and is at least 1, so an id is never 0, the value for failure.
    m_channelIds[size_t(ch)] = id;
    return id;
}

void SdlAudioEngine::stopEffect(unsigned id) {
    if (!m_active || id == 0) return;
    // Id 771 has low byte 3, so channel 2. A low byte of 0 wraps to a huge number and fails the
    // range check below.
    size_t ch = (id & 0xFF) - 1;
    if (ch < m_channelIds.size() && m_channelIds[ch] == id) Mix_HaltChannel(int(ch));
}

void SdlAudioEngine::stopAllEffects() {
    if (m_active) Mix_HaltChannel(-1);
}

void SdlAudioEngine::pauseAllEffects() {
    if (m_active) Mix_Pause(-1);
}

void SdlAudioEngine::resumeAllEffects() {
    if (m_active) Mix_Resume(-1);
}

void SdlAudioEngine::preloadEffect(const std::string& path) {
    chunk(path);
}

void SdlAudioEngine::unloadEffect(const std::string& path) {
    // After end() the map is empty, so this also covers a closed device.
    auto it = m_chunks.find(path);
    if (it == m_chunks.end()) return;
    // Each channel with this chunk is halted before the samples are freed, as the mixer plays
    // straight from them.
    for (int ch = 0; ch < int(m_channelIds.size()); ++ch)
        if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second);
    m_chunks.erase(it);
}

void SdlAudioEngine::end() {
    // Makes a second call harmless, such as the destructor's after an explicit end().
    if (!m_active) return;
    // Playback stops first, then the data goes, and the device closes last, since chunks and music
    // are to be freed while the mixer is still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, c] : m_chunks)
        Mix_FreeChunk(c);
    for (auto& [path, m] : m_music)
        Mix_FreeMusic(m);
    m_chunks.clear();
    m_music.clear();
    m_channelIds.clear();
    m_currentMusic.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_active = false;
}

} // namespace engine
