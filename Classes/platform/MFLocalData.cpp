/*
 * Stores the two sound switches under separate keys in the key-value store. Saving the music
 * switch also sets the music volume, while NWAudioManager reads the effect switch each time an
 * effect is asked for.
 */
#include "platform/MFLocalData.h"

#include "platform/NWAudioManager.h"

#include "engine/services/KeyValueStore.h"

namespace {
constexpr const char* kMusic = "MUSIC";
constexpr const char* kEffect = "Effect";
} // namespace

bool MFLocalData::getMusic() {
    return engine::KeyValueStore::instance().getBool(kMusic, true);
}

void MFLocalData::saveMusic(bool on) {
    engine::KeyValueStore::instance().setBool(kMusic, on);
    NWAudioManager::setBGMusicVolume(on ? NWAudioManager::kMusicVolume : 0.0f);
}

bool MFLocalData::getEffect() {
    return engine::KeyValueStore::instance().getBool(kEffect, true);
}

void MFLocalData::saveEffect(bool on) {
    engine::KeyValueStore::instance().setBool(kEffect, on);
}
