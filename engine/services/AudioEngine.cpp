/*
 * Keeps the one engine the whole process shares and implements the recorder that turns each call
 * into a line of text. Callers reach the engine through instance(), and setInstance() destroys the
 * previous one, so a reference must not be held across a swap. In the recorder, the music calls
 * and end() also update two flags that together decide whether music counts as playing.
 */
#include "engine/services/AudioEngine.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
std::unique_ptr<AudioEngine>& current() {
    // Built on first use, so instance() also works while other statics are still being
    // initialised.
    static std::unique_ptr<AudioEngine> engine = std::make_unique<SilentAudioEngine>();
    return engine;
}

std::string volumeText(float volume) {
    char buf[32];
    // %g drops trailing zeros and float noise: 1.0f gives "1", 0.1f gives "0.1".
    std::snprintf(buf, sizeof buf, "%g", double(volume));
    return buf;
}
} // namespace

AudioEngine& AudioEngine::instance() {
    return *current();
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
    // Null installs a fresh silent engine, so the slot is never empty and instance() needs no
    // check.
    current() = engine ? std::move(engine) : std::make_unique<SilentAudioEngine>();
}

size_t RecordingAudioEngine::count(const std::string& call) const {
    // Whole lines must match: a looped effect is not counted under its unlooped text.
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

void RecordingAudioEngine::preloadBackgroundMusic(const std::string& path) {
    calls.push_back("preloadBackgroundMusic " + path);
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    calls.push_back("playBackgroundMusic " + path + (loop ? " loop" : ""));
    musicPlaying = m_hasMusic = true;
}

void RecordingAudioEngine::stopBackgroundMusic(bool releaseData) {
    calls.push_back(releaseData ? "stopBackgroundMusic release" : "stopBackgroundMusic");
    musicPlaying = m_hasMusic = false;
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    calls.push_back("pauseBackgroundMusic");
    // m_hasMusic stays set, so a later resume turns musicPlaying back on; after a stop it would
    // not.
    musicPlaying = false;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    calls.push_back("resumeBackgroundMusic");
    musicPlaying = m_hasMusic;
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    calls.push_back("setBackgroundMusicVolume " + volumeText(volume));
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
    calls.push_back("setEffectsVolume " + volumeText(volume));
}

unsigned RecordingAudioEngine::playEffect(const std::string& path, bool loop) {
    calls.push_back("playEffect " + path + (loop ? " loop" : ""));
    return m_nextId++;
}

void RecordingAudioEngine::stopEffect(unsigned id) {
    calls.push_back("stopEffect " + std::to_string(id));
}
void RecordingAudioEngine::stopAllEffects() {
    calls.push_back("stopAllEffects");
}
void RecordingAudioEngine::pauseAllEffects() {
    calls.push_back("pauseAllEffects");
}
void RecordingAudioEngine::resumeAllEffects() {
    calls.push_back("resumeAllEffects");
}
void RecordingAudioEngine::preloadEffect(const std::string& path) {
    calls.push_back("preloadEffect " + path);
}
void RecordingAudioEngine::unloadEffect(const std::string& path) {
    calls.push_back("unloadEffect " + path);
}

void RecordingAudioEngine::end() {
    calls.push_back("end");
    musicPlaying = m_hasMusic = false;
}

} // namespace engine
