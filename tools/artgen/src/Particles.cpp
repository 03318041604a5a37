/*
 * Turns one particle entry of the manifest into the text of a plist. A full table of default
 * settings is copied, the entry's preset overwrites some of them, and the result is formatted as
 * XML together with the file's name and its texture. Nothing is written to disk here and no state
 * is kept between calls.
 */
#include "Particles.h"

#include "Sheets.h"

#include <map>
#include <set>
#include <sstream>

namespace artgen {

namespace {

using Settings = std::map<std::string, double>;

// Keys every emitter carries; the presets below change what differs.
Settings baseSettings() {
    // A preset that does not mention a key gets the value from here; "sparkle", for instance,
    // keeps duration -1 and speed 80. No preset touches the alpha keys, so with a start of 1 and a
    // finish of 0, particles of all four fade out over their life.
    return {
        {"maxParticles", 60},
        {"duration", -1},
        {"emitterType", 0},
        {"particleLifespan", 0.8},
        {"particleLifespanVariance", 0.3},
        {"angle", 90},
        {"angleVariance", 360},
        {"speed", 80},
        {"speedVariance", 30},
        {"gravityx", 0},
        {"gravityy", 0},
        {"radialAcceleration", 0},
        {"radialAccelVariance", 0},
        {"tangentialAcceleration", 0},
        {"tangentialAccelVariance", 0},
        {"sourcePositionx", 0},
        {"sourcePositiony", 0},
        {"sourcePositionVariancex", 0},
        {"sourcePositionVariancey", 0},
        {"startColorRed", 1},
        {"startColorGreen", 1},
        {"startColorBlue", 1},
        {"startColorAlpha", 1},
        {"startColorVarianceRed", 0},
        {"startColorVarianceGreen", 0},
        {"startColorVarianceBlue", 0},
        {"startColorVarianceAlpha", 0},
        {"finishColorRed", 1},
        {"finishColorGreen", 1},
        {"finishColorBlue", 1},
        {"finishColorAlpha", 0},
        {"finishColorVarianceRed", 0},
        {"finishColorVarianceGreen", 0},
        {"finishColorVarianceBlue", 0},
        {"finishColorVarianceAlpha", 0},
        {"startParticleSize", 24},
        {"startParticleSizeVariance", 8},
        {"finishParticleSize", 6},
        {"finishParticleSizeVariance", 0},
        {"rotationStart", 0},
        {"rotationStartVariance", 0},
        {"rotationEnd", 0},
        {"rotationEndVariance", 0},
        {"rotatePerSecond", 0},
        {"rotatePerSecondVariance", 0},
        {"maxRadius", 0},
        {"maxRadiusVariance", 0},
        {"minRadius", 0},
        {"minRadiusVariance", 0},
        {"blendFuncSource", 770},
        {"blendFuncDestination", 1},
        {"positionType", 1},
    };
}

// Names must match exactly. An unknown name returns false and leaves the settings as they were.
// Assigning to a key that the base table lacks adds a new entry to the plist, so a misspelt key
// would not change the setting it was meant for.
bool applyPreset(const std::string& preset, Settings& s) {
    if (preset == "sparkle") { // golden twinkles circling a group-bomb tile or the diamond icon
        s["maxParticles"] = 40;
        // The only preset that changes emitterType and uses the radius keys; the other three shape
        // their motion with speed, acceleration or gravity.
        s["emitterType"] = 1;
        s["maxRadius"] = 60;
        s["maxRadiusVariance"] = 10;
        s["minRadius"] = 8;
        s["rotatePerSecond"] = 120;
        s["rotatePerSecondVariance"] = 40;
        s["particleLifespan"] = 1.0;
        s["startColorRed"] = 1, s["startColorGreen"] = 0.9, s["startColorBlue"] = 0.4;
        s["finishColorRed"] = 1, s["finishColorGreen"] = 0.6, s["finishColorBlue"] = 0.1;
        s["startParticleSize"] = 26, s["finishParticleSize"] = 4;
        s["rotationEnd"] = 180;
    } else if (preset == "blast") { // bomb detonation: a short hot burst
        s["maxParticles"] = 120;
        s["duration"] = 0.15;
        // Lifetimes run from 0.3 to 0.6 seconds. With emission ending after 0.15, the last
        // particle is gone about 0.75 seconds after the start.
        s["particleLifespan"] = 0.45, s["particleLifespanVariance"] = 0.15;
        s["speed"] = 320, s["speedVariance"] = 120;
        // Negative, so it pulls particles back towards the source and brakes the fast start.
        s["radialAcceleration"] = -300;
        s["startColorRed"] = 1, s["startColorGreen"] = 0.8, s["startColorBlue"] = 0.3;
        s["finishColorRed"] = 0.9, s["finishColorGreen"] = 0.2, s["finishColorBlue"] = 0.05;
        s["startParticleSize"] = 48, s["startParticleSizeVariance"] = 16, s["finishParticleSize"] = 10;
        s["sourcePositionVariancex"] = 10, s["sourcePositionVariancey"] = 10;
    } else if (preset == "stars") { // result star landing: gold stars flung out and falling
        s["maxParticles"] = 50;
        s["duration"] = 0.2;
        s["particleLifespan"] = 0.9;
        s["speed"] = 260, s["speedVariance"] = 90;
        // Strong enough to turn a star round within its life: one flung straight up at 260 has a
        // vertical speed of 260 - 400 * 0.9 = -100 after 0.9 seconds.
        s["gravityy"] = -400;
        s["startColorRed"] = 1, s["startColorGreen"] = 0.9, s["startColorBlue"] = 0.3;
        s["finishColorRed"] = 1, s["finishColorGreen"] = 1, s["finishColorBlue"] = 0.8;
        s["startParticleSize"] = 40, s["finishParticleSize"] = 12;
        s["rotationStartVariance"] = 180, s["rotationEnd"] = 360, s["rotationEndVariance"] = 180;
    } else if (preset == "plume") { // rampage banner trails: a fiery jet
        s["maxParticles"] = 150;
        s["particleLifespan"] = 0.6, s["particleLifespanVariance"] = 0.2;
        // A narrow cone from 258 to 282 degrees, in place of the default spread in all directions.
        s["angle"] = 270, s["angleVariance"] = 12;
        s["speed"] = 380, s["speedVariance"] = 60;
        s["sourcePositionVariancex"] = 14;
        s["startColorRed"] = 1, s["startColorGreen"] = 0.85, s["startColorBlue"] = 0.3;
        s["finishColorRed"] = 0.95, s["finishColorGreen"] = 0.25, s["finishColorBlue"] = 0.1;
        s["startParticleSize"] = 56, s["startParticleSizeVariance"] = 12, s["finishParticleSize"] = 14;
    } else {
        return false;
    }
    return true;
}

// Six significant digits without trailing zeros: 1.0 gives "1" and 0.05 gives "0.05". From 1000000
// up the stream switches to exponent form ("1e+06"), so settings written as integers must stay
// below that.
std::string number(double v) {
    std::ostringstream o;
    o.precision(6);
    o << v;
    return o.str();
}

} // namespace

// An empty result means failure, and `error` is set only then. A missing preset and an unknown one
// give the same message.
std::string particlePlist(const Particle& particle, std::string& error) {
    Settings s = baseSettings();
    auto preset = particle.params.find("preset");
    if (preset == particle.params.end() || !applyPreset(preset->second, s)) {
        error =
            particle.path + " (manifest line " + std::to_string(particle.line) + "): unknown particle preset";
        return {};
    }
    std::string textureName = particle.texture;
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
    // Numbers and strings are merged into one sorted map before output, so the key order is fixed
    // and equal entries give equal text.
    std::map<std::string, std::string> all;
    // Keys listed here are written as integer elements and the rest as real ones, even when the
    // value is whole. A new setting that must be an integer has to be added to this set.
    static const std::set<std::string> integers = {"maxParticles", "emitterType", "blendFuncSource",
                                                   "blendFuncDestination", "positionType"};
    for (const auto& [k, v] : s)
        all[k] =
            integers.count(k) ? "<integer>" + number(v) + "</integer>" : "<real>" + number(v) + "</real>";
    // Paths are escaped because a character such as & in a name would otherwise make the XML
    // malformed.
    all["configName"] = "<string>" + xmlEscape(particle.path) + "</string>";
    all["textureFileName"] = "<string>" + xmlEscape(textureName) + "</string>";
    for (const auto& [k, v] : all)
        o << "    <key>" << k << "</key>\n    " << v << "\n";
    o << "</dict>\n</plist>\n";
    return o.str();
}

} // namespace artgen
