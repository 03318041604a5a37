// The pack manifest: every file the pack holds, its size, look and frames.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace artgen {

using Params = std::map<std::string, std::string>;

// One picture to draw: a loose file under the pack or a frame of a sheet.
struct Picture {
    std::string path;             // loose file "img/x.png", or the frame name "x.png" when `sheet` is set
    std::string sheet;            // sheet plist name ("sushi.plist") for frames, empty for loose files
    double width = 0, height = 0; // design units unless `pixels`
    bool pixels = false;
    std::string look;
    Params params; // with "lang" (zh/en), "index", "count", "value" filled in
    int line = 0;
    std::string atlas; // texture of the atlas that holds it ("atlas/battle.png"), empty for none

    std::string param(const std::string& key, const std::string& fallback = "") const;
    double number(const std::string& key, double fallback = 0) const;
    // Position of this frame in its run, 0 … 1 (0 for a single picture).
    double phase() const;
};

// A particle file. Its texture is also one of the pictures (look "particle", 32 x 32 pixels, the
// picture's path is the texture's beside the plist), so an atlas may hold it.
inline constexpr int kParticleTexturePixels = 32;
struct Particle {
    std::string path;    // "par_BombBomb.plist"
    std::string texture; // "particle/par_BombBomb.png", relative to the plist
    Params params;
    int line = 0;
};

struct Hero {
    int id = 0;
    std::string figure; // icon id "set:name"
    std::string base;   // boat, barrel, wave
    bool facesLeft = false;
    bool iconFacesLeft = false; // the set's own drawing looks left
    std::string nameZh, nameEn, skillZh, skillEn;
    Params params;
};

// Pictures drawn together, packed into one texture so they share draw calls. Its loose pictures are
// frames named by their paths in the atlas's own plist; its sheets keep their plists, which name
// the atlas's texture.
struct Atlas {
    std::string texture;             // "atlas/battle.png"
    std::vector<std::string> sheets; // member sheets, in manifest order
    // The plist of its loose pictures: "atlas/battle.plist".
    std::string plist() const;
};

// Where the game finds the atlas that holds a loose picture: a plist dictionary from the
// picture's path to the atlas plist.
inline constexpr const char* kAtlasIndex = "atlas/index.plist";

struct Manifest {
    std::vector<Picture> pictures; // loose pictures and frames, in manifest order
    std::vector<std::string> sheets;
    std::vector<Atlas> atlases;
    std::vector<Particle> particles;
    std::vector<std::string> shaders;
    std::string font; // pack path of the font
    std::map<int, Hero> heroes;

    // Every file the pack holds (pictures, sheets with textures, particles and textures, shaders,
    // font, licence, credits), sorted.
    std::vector<std::string> files() const;
    std::vector<const Picture*> framesOf(const std::string& sheet) const;
    // The atlas that holds a sheet or a loose picture, or null.
    const Atlas* atlasOfSheet(const std::string& sheet) const;
    const Atlas* atlasNamed(const std::string& texture) const;
    // The texture file a sheet's plist names, relative to the pack.
    std::string textureOfSheet(const std::string& sheet) const;
    const Hero* hero(int id) const;
    // The font's licence, beside it: "conf/Lolita-V2.LICENSE.txt".
    std::string fontLicense() const;
};

// Parses the manifest text. False with `error` naming the line on a bad entry.
bool parseManifest(const std::string& text, Manifest& out, std::string& error);
bool loadManifest(const std::string& file, Manifest& out, std::string& error);

// "sushi.plist" -> "sushi.png"
std::string sheetTexture(const std::string& sheet);

} // namespace artgen
