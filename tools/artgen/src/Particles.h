// Particle files: the emitter settings of each named effect as a plist, and its texture.
#pragma once

#include "Canvas.h"
#include "Manifest.h"

#include <memory>
#include <string>

namespace artgen {

// The plist text of an emitter; the preset param names the look, other params override keys.
// Empty with `error` set when the preset is unknown.
std::string particlePlist(const Particle& particle, std::string& error);

// The particle's texture (a soft dot, a spark or a star).
std::unique_ptr<Canvas> particleTexture(const Particle& particle);

} // namespace artgen
