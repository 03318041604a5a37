// Particle files: the emitter settings of each named effect as a plist. Its texture is a picture
// of the manifest (look "particle"), so an atlas can hold it.
#pragma once

#include "Manifest.h"

#include <string>

namespace artgen {

// The plist text of an emitter; the preset param names the look, other params override keys.
// Empty with `error` set when the preset is unknown.
std::string particlePlist(const Particle& particle, std::string& error);

} // namespace artgen
