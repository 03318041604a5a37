/*
 * Passes the game's sound requests to the shared audio engine and applies the player's switches on
 * the way: music starts or resumes at the volume its switch asks for, and effects are dropped
 * while theirs is off. Starting, resuming and stopping music also set the session's musicOn flag,
 * which says whether music was asked for, not whether it can be heard.
 */
#include "platform/NWAudioManager.h"

#include "core/GameSession.h"
#include "platform/MFLocalData.h"

#include "engine/services/AudioEngine.h"

namespace {
engine::AudioEngine& audio() {
    return engine::AudioEngine::instance();
}

// The volume the music switch asks for.
void applyMusicSwitch() {
    audio().setBackgroundMusicVolume(MFLocalData::getMusic() ? NWAudioManager::kMusicVolume : 0.0f);
}
} // namespace

void NWAudioManager::playBGMusic(const std::string& file, bool loop) {
    // Set before the start as well, so the track does not open at whatever volume was set earlier.
    applyMusicSwitch();
    audio().playBackgroundMusic(file, loop);
    // A back end may open each track at its own volume: switched-off music must stay silent.
    applyMusicSwitch();
    GameSession::current().musicOn = true;
}

void NWAudioManager::playEffect(const std::string& file, bool) {
    // The switch is read at each call, so it decides about new effects and leaves one already
    // playing alone.
    if (MFLocalData::getEffect()) audio().playEffect(file, false);
}

void NWAudioManager::setBGMusicVolume(float volume) {
    audio().setBackgroundMusicVolume(volume);
}

void NWAudioManager::setEffectVolume(float volume) {
    audio().setEffectsVolume(volume);
}

void NWAudioManager::stopBGMusic(bool release) {
    audio().stopBackgroundMusic(release);
    GameSession::current().musicOn = false;
}

void NWAudioManager::resumeBGMusic() {
    audio().resumeBackgroundMusic();
    applyMusicSwitch();
    GameSession::current().musicOn = true;
}

bool NWAudioManager::isBGMusicOn() {
    return GameSession::current().musicOn;
}

void NWAudioManager::preloadBackgroundMusic(const std::string& file) {
    audio().preloadBackgroundMusic(file);
}

void NWAudioManager::preloadEffectMusic(const std::string& file) {
    audio().preloadEffect(file);
}

void NWAudioManager::end() {
    audio().end();
}

void NWAudioManager::playBGMusicGame() {
    playBGMusic("music/music_bg.mp3", true);
}
