/*
 * Turns a line-based text manifest into a filled Manifest and answers questions about it, such as
 * which files it stands for or which atlas holds a sheet. Each line is split into tokens, its
 * first word picks the kind of entry, and numbered names are expanded into one picture per value.
 * Atlas lines are set aside and resolved after the last line, because their patterns are matched
 * against the complete sheets and pictures. Parsing stops at the first error it reports, with a
 * message naming the line. The lookups rely on the links made in that last step, so they give full
 * answers only after a successful parse.
 */
#include "Manifest.h"

#include <fnmatch.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace artgen {

// A key that is present with an empty value yields the empty string; the fallback covers missing
// keys only.
std::string Picture::param(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

// std::stod reads a leading number and ignores what follows, so "12px" gives 12. Text that does
// not start with a number makes it throw, and the fallback is returned.
double Picture::number(const std::string& key, double fallback) const {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    try {
        return std::stod(it->second);
    } catch (...) {
        return fallback;
    }
}

// Position within a run, from 0 at the first picture to 1 at the last: index 2 of count 5 gives 2
// / 4 = 0.5. A single picture gives 0, which also avoids dividing by zero.
double Picture::phase() const {
    double count = number("count", 1);
    return count > 1 ? number("index") / (count - 1) : 0;
}

// Swaps the extension, so "ui/a.plist" becomes "ui/a.png". Without a dot, rfind returns npos,
// substr keeps the whole name and ".png" is appended.
std::string sheetTexture(const std::string& sheet) {
    auto dot = sheet.rfind('.');
    return sheet.substr(0, dot) + ".png";
}

std::string Atlas::plist() const {
    return texture.substr(0, texture.rfind('.')) + ".plist";
}

const Atlas* Manifest::atlasNamed(const std::string& texture) const {
    for (const Atlas& a : atlases)
        if (a.texture == texture) return &a;
    return nullptr;
}

// Compares exact names: the sheets stored in an atlas are already resolved from the patterns. The
// pointer refers into atlases and is invalidated when that vector grows.
const Atlas* Manifest::atlasOfSheet(const std::string& sheet) const {
    for (const Atlas& a : atlases)
        if (std::find(a.sheets.begin(), a.sheets.end(), sheet) != a.sheets.end()) return &a;
    return nullptr;
}

// A sheet packed in an atlas shares the atlas texture; any other sheet has a .png of its own
// beside it.
std::string Manifest::textureOfSheet(const std::string& sheet) const {
    const Atlas* atlas = atlasOfSheet(sheet);
    return atlas ? atlas->texture : sheetTexture(sheet);
}

// Collected in a set, so a texture shared by several sheets is listed once and the result comes
// out sorted.
std::vector<std::string> Manifest::files() const {
    std::set<std::string> out;
    // Frames and pictures taken into an atlas end up inside a shared texture, so only loose
    // pictures are files of their own.
    for (const Picture& p : pictures)
        if (p.sheet.empty() && p.atlas.empty()) out.insert(p.path);
    for (const std::string& s : sheets) {
        out.insert(s);
        out.insert(textureOfSheet(s));
    }
    for (const Atlas& a : atlases) {
        out.insert(a.texture);
        out.insert(a.plist());
        // Inserted inside the loop so that the index is listed only when there is at least one
        // atlas; the set absorbs the repeats.
        out.insert(kAtlasIndex);
    }
    for (const Particle& p : particles)
        out.insert(p.path);
    out.insert(shaders.begin(), shaders.end());
    if (!font.empty()) {
        out.insert(font);
        out.insert(fontLicense());
    }
    out.insert("CREDITS.txt");
    return {out.begin(), out.end()};
}

// Frames keep their manifest order. The pointers refer into pictures and must not outlive a change
// to that vector.
std::vector<const Picture*> Manifest::framesOf(const std::string& sheet) const {
    std::vector<const Picture*> out;
    for (const Picture& p : pictures)
        if (p.sheet == sheet) out.push_back(&p);
    return out;
}

std::string Manifest::fontLicense() const {
    return font.substr(0, font.rfind('.')) + ".LICENSE.txt";
}

const Hero* Manifest::hero(int id) const {
    auto it = heroes.find(id);
    return it == heroes.end() ? nullptr : &it->second;
}

namespace {

// Splits on blanks; double quotes group words (key="two words").
std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    // `any` records that a token has started even if it has no characters yet, so "" yields an
    // empty token while a row of blanks yields none.
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) out.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) out.push_back(cur);
    return out;
}

// The whole string has to match: "64x32px" gives 64, 32 and pixels true, "1.5x2" leaves pixels
// false. A zero side is refused, though w and h have been written by then.
bool parseSize(const std::string& s, double& w, double& h, bool& pixels) {
    static const std::regex re(R"(([0-9.]+)x([0-9.]+)(px)?)");
    std::smatch m;
    if (!std::regex_match(s, m, re)) return false;
    w = std::stod(m[1]);
    h = std::stod(m[2]);
    pixels = m[3].matched;
    return w > 0 && h > 0;
}

struct Range {
    bool present = false;
    long first = 0, last = 0;
    int width = 0;
    std::string before, after;
};

Range findRange(const std::string& s) {
    static const std::regex re(R"(\{([0-9]+)\.\.([0-9]+)\})");
    std::smatch m;
    Range r;
    if (!std::regex_search(s, m, re)) return r;
    r.present = true;
    r.first = std::stol(m[1]);
    r.last = std::stol(m[2]);
    // A leading zero in the first number asks for padding to its length: "{01..12}" gives width 2,
    // "{1..12}" and "{0..9}" give 0, meaning none.
    r.width = (m[1].str().size() > 1 && m[1].str()[0] == '0') ? static_cast<int>(m[1].str().size()) : 0;
    r.before = m.prefix();
    r.after = m.suffix();
    return r;
}

// Width is a minimum: 7 at width 2 becomes "07", while 123 at width 2 stays "123".
std::string padded(long v, int width) {
    std::string s = std::to_string(v);
    return width > 0 && static_cast<int>(s.size()) < width ? std::string(width - s.size(), '0') + s : s;
}

// "{}" is the run value, "{+k}" / "{-k}" the value shifted by k.
std::string substitute(const std::string& text, long value) {
    static const std::regex re(R"(\{([+-][0-9]+)?\})");
    std::string out;
    auto begin = std::sregex_iterator(text.begin(), text.end(), re);
    // `last` marks the end of the previous match, so the text between placeholders is copied as it
    // stands. With value 3, "a{}b{+2}" becomes "a3b5"; braces holding anything else are left
    // alone.
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        out += text.substr(last, it->position() - last);
        long shift = (*it)[1].matched ? std::stol((*it)[1]) : 0;
        out += std::to_string(value + shift);
        last = it->position() + it->length();
    }
    return out + text.substr(last);
}

// Splits at the first '=', so a value may contain more of them and may be empty, but a key may
// not. A repeated key keeps its last value. On failure `bad` holds the offending token.
bool parseParams(const std::vector<std::string>& tokens, size_t from, Params& out, std::string& bad) {
    for (size_t i = from; i < tokens.size(); ++i) {
        auto eq = tokens[i].find('=');
        if (eq == std::string::npos || eq == 0) {
            bad = tokens[i];
            return false;
        }
        out[tokens[i].substr(0, eq)] = tokens[i].substr(eq + 1);
    }
    return true;
}

bool matches(const std::string& pattern, const std::string& name) {
    return fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

// "atlas TEXTURE MEMBER...": each member a pattern over sheet names and loose picture paths.
bool addAtlas(Manifest& m, const std::vector<std::string>& t, std::string& error) {
    Atlas atlas{t[1], {}};
    if (m.atlasNamed(atlas.texture)) {
        error = "atlas " + atlas.texture + " is declared twice";
        return false;
    }
    for (size_t i = 2; i < t.size(); ++i) {
        bool any = false;
        for (const std::string& sheet : m.sheets) {
            if (!matches(t[i], sheet)) continue;
            const Atlas* other = m.atlasOfSheet(sheet);
            // atlasOfSheet sees only atlases already stored in the manifest, so the one being
            // built is searched separately. Two patterns on one line that match the same sheet are
            // therefore refused too.
            if (other || std::find(atlas.sheets.begin(), atlas.sheets.end(), sheet) != atlas.sheets.end()) {
                error = sheet + " is already in atlas " + (other ? other->texture : atlas.texture);
                return false;
            }
            atlas.sheets.push_back(sheet);
            for (Picture& p : m.pictures)
                if (p.sheet == sheet) p.atlas = atlas.texture;
            any = true;
        }
        for (Picture& p : m.pictures) {
            // Frames are skipped here because they join an atlas only through their sheet.
            if (!p.sheet.empty() || !matches(t[i], p.path)) continue;
            if (!p.atlas.empty()) {
                error = p.path + " is already in atlas " + p.atlas;
                return false;
            }
            p.atlas = atlas.texture;
            any = true;
        }
        if (!any) {
            error = "atlas member " + t[i] + " matches no sheet or picture";
            return false;
        }
    }
    m.atlases.push_back(std::move(atlas));
    return true;
}

std::string englishPath(const std::string& path) {
    auto dot = path.rfind('.');
    return path.substr(0, dot) + "_en" + path.substr(dot);
}

} // namespace

// Appends to `out` without clearing it, so pass a fresh Manifest. After a false return it holds
// whatever was read before the error and should be dropped.
bool parseManifest(const std::string& text, Manifest& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    std::set<std::string> seen;
    // Returns false so that callers can report and leave in one statement; it reads lineNo at the
    // time of the call.
    auto fail = [&](const std::string& why) {
        error = "manifest line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    auto addPicture = [&](Picture p) {
        // The sheet is part of the key, so two sheets may each have a frame of the same name.
        std::string key = p.sheet + "|" + p.path;
        if (!seen.insert(key).second) return fail("duplicate entry " + p.path);
        out.pictures.push_back(std::move(p));
        return true;
    };
    // NAME SIZE LOOK params... starting at token `at`; one picture per value of the name's run.
    auto addRun = [&](const std::vector<std::string>& t, size_t at, const std::string& sheet,
                      bool bilingual) {
        Picture base;
        base.line = lineNo;
        base.sheet = sheet;
        if (!parseSize(t[at + 1], base.width, base.height, base.pixels)) return fail("bad size " + t[at + 1]);
        base.look = t[at + 2];
        std::string bad;
        if (!parseParams(t, at + 3, base.params, bad)) return fail("bad parameter " + bad);
        // Words in a picture without an English twin would show one language to every player.
        if (!bilingual)
            for (const char* key : {"text", "zh", "en", "sub_zh", "sub_en"})
                if (base.params.count(key))
                    return fail(t[at] + " carries words (" + key + "=) but has no English twin: use pic2");
        Range r = findRange(t[at]);
        // A name without a range runs once with value 0, so "{}" in its parameters becomes "0".
        long first = r.present ? r.first : 0, last = r.present ? r.last : 0;
        for (long v = first; v <= last; ++v) {
            Picture p = base;
            p.path = r.present ? r.before + padded(v, r.width) + r.after : t[at];
            for (auto& [k, val] : p.params)
                val = substitute(val, v);
            // Set after the substitution, replacing parameters of the same name from the line. In
            // "{3..5}" the value 4 gets index 1 and count 3, which phase() turns into 0.5.
            p.params["value"] = std::to_string(v);
            p.params["index"] = std::to_string(v - first);
            p.params["count"] = std::to_string(last - first + 1);
            p.params["lang"] = "zh";
            if (bilingual) {
                Picture en = p;
                en.path = englishPath(p.path);
                en.params["lang"] = "en";
                if (!addPicture(std::move(p)) || !addPicture(std::move(en))) return false;
            } else if (!addPicture(std::move(p))) {
                return false;
            }
        }
        return true;
    };

    // atlas lines name their members by pattern; they are matched once every entry is known
    std::vector<std::pair<int, std::vector<std::string>>> atlasLines;

    while (std::getline(in, raw)) {
        ++lineNo;
        // comments are whole lines; '#' inside a line is a colour
        std::vector<std::string> t = tokenize(raw);
        if (t.empty() || t[0][0] == '#') continue;
        const std::string& line = raw;
        const std::string& kind = t[0];
        std::string bad;

        if (kind == "sheet" && t.size() == 2) {
            out.sheets.push_back(t[1]);
        } else if (kind == "atlas" && t.size() >= 3) {
            // The index name is made by cutting the texture name at its last dot, so an extension
            // has to be there.
            if (!t[1].ends_with(".png")) return fail("atlas texture " + t[1] + " is no .png");
            atlasLines.emplace_back(lineNo, t);
        } else if (kind == "shader" && t.size() == 2) {
            out.shaders.push_back(t[1]);
        } else if (kind == "font" && t.size() == 2) {
            out.font = t[1];
        } else if (kind == "particle" && t.size() >= 2) {
            Particle p;
            p.path = t[1];
            p.line = lineNo;
            if (!parseParams(t, 2, p.params, bad)) return fail("bad parameter " + bad);
            p.texture = p.params.count("texture") ? p.params["texture"] : "";
            if (p.texture.empty()) return fail("particle without texture=");
            // its texture is a picture of its own, so an atlas line can take it in
            Picture texture;
            const auto slash = p.path.find_last_of('/');
            // The texture is placed in the particle's folder: "fx/spark.plist" with
            // texture=dot.png gives "fx/dot.png".
            texture.path = (slash == std::string::npos ? "" : p.path.substr(0, slash + 1)) + p.texture;
            texture.width = texture.height = kParticleTexturePixels;
            texture.pixels = true;
            texture.look = "particle";
            texture.params["shape"] = p.params.count("shape") ? p.params["shape"] : "dot";
            texture.line = lineNo;
            if (!addPicture(std::move(texture))) return false;
            out.particles.push_back(std::move(p));
        } else if (kind == "hero" && t.size() >= 5) {
            Hero h;
            h.id = std::stoi(t[1]);
            h.figure = t[2];
            h.base = t[3];
            h.facesLeft = t[4] == "left";
            if (!parseParams(t, 5, h.params, bad)) return fail("bad parameter " + bad);
            // operator[] adds an empty entry for a missing key, so these names are empty strings
            // when the line leaves them out.
            h.nameZh = h.params["zh"];
            h.nameEn = h.params["en"];
            h.skillZh = h.params["skill_zh"];
            h.skillEn = h.params["skill_en"];
            h.iconFacesLeft = h.params["icon_faces"] == "left";
            // A later line with the same id replaces the earlier hero, unlike pictures, where a
            // duplicate is an error.
            out.heroes[h.id] = std::move(h);
        } else if ((kind == "pic" || kind == "pic2") && t.size() >= 4) {
            if (!addRun(t, 1, "", kind == "pic2")) return false;
        } else if (kind == "frame" && t.size() >= 5) {
            // Sheets are checked as the lines are read, so a sheet must be declared above its
            // frames.
            if (std::find(out.sheets.begin(), out.sheets.end(), t[1]) == out.sheets.end())
                return fail("frame of undeclared sheet " + t[1]);
            if (!addRun(t, 2, t[1], false)) return false;
        } else {
            return fail("cannot read '" + line + "'");
        }
    }
    for (const auto& [atLine, t] : atlasLines) {
        // Restores the number of the atlas line, since reading has moved on to the end and fail()
        // would name the wrong line.
        lineNo = atLine;
        if (!addAtlas(out, t, error)) return fail(error);
    }
    return true;
}

bool loadManifest(const std::string& file, Manifest& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open manifest " + file;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseManifest(text.str(), out, error);
}

} // namespace artgen
