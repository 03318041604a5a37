#pragma once
// Every sound the game asks for, by the name it asks with, and how to make it.
#include "Synth.h"

#include <functional>
#include <string>
#include <vector>

namespace soundgen {

struct SoundRecipe {
    std::string file; // as the game names it, e.g. "music/music_click.mp3"
    bool isMusic;     // music loops; effects are one-shots under a second
    std::function<Buffer()> render;
};

const std::vector<SoundRecipe>& allSounds();

// The pieces behind the list, one file each.
std::vector<SoundRecipe> musicRecipes();
std::vector<SoundRecipe> effectRecipes();

// MP3 bytes of a finished buffer (mono, 44.1 kHz, constant bit rate, gapless tag).
std::string encodeMp3(const Buffer& buffer, int kbps);

} // namespace soundgen
