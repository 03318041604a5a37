/*
 * Turns sprite sheets into frames that are looked up by name. A list is loaded, checked by
 * isUsableSheet, matched with its texture, and then addFrames reads each entry into m_frames.
 * m_sheets records what each list added, which both marks it as loaded and guides its removal.
 * Picture look-ups build on this: packedFrame tries the named frames and then the sheet the atlas
 * index gives, and pictureFrame falls back to the picture file itself.
 */
#include "engine/services/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PropertyList.h"
#include "engine/services/TextureCache.h"

#include <filesystem>

namespace engine {
namespace {

// What the sheet layouts have in common. An empty rect makes addFrames skip the entry; an empty
// sourceSize means the picture was not trimmed, and the rectangle's size is used.
struct FrameFields {
    std::optional<Rect> rect;
    Vec2 offset;
    std::optional<Size> sourceSize;
    bool rotated = false;
};

// Reads one frame entry in the layout of the sheet's format (0 to 3).
FrameFields readFrame(const PlistValue& entry, int format) {
    FrameFields f;
    // Format 0 keeps plain numbers instead of brace strings. The keys are tested first because
    // asFloat turns a missing one into 0, which would pass for a real coordinate.
    if (format == 0) {
        if (entry.find("x") && entry.find("y") && entry.find("width") && entry.find("height"))
            f.rect = Rect(entry["x"].asFloat(), entry["y"].asFloat(), entry["width"].asFloat(),
                          entry["height"].asFloat());
        f.offset = {entry["offsetX"].asFloat(), entry["offsetY"].asFloat()};
        if (entry.find("originalWidth"))
            f.sourceSize = Size(entry["originalWidth"].asFloat(), entry["originalHeight"].asFloat());
    } else if (format == 3) {
        f.rect = parseRect(entry["textureRect"].asString());
        f.offset = entry["spriteOffset"].asVec2();
        f.sourceSize = parseSize(entry["spriteSourceSize"].asString());
        f.rotated = entry["textureRotated"].asBool();
    } else {
        f.rect = parseRect(entry["frame"].asString());
        f.offset = entry["offset"].asVec2();
        f.sourceSize = parseSize(entry["sourceSize"].asString());
        // Formats 1 and 2 share their keys, but a "rotated" entry counts in format 2 alone.
        f.rotated = format == 2 && entry["rotated"].asBool();
    }
    return f;
}

std::string textureFileIn(const std::string& plist, const PlistValue& root) {
    namespace fs = std::filesystem;
    const PlistValue& meta = root["metadata"];
    // The inner look-up is the default of the outer one, so textureFileName wins over
    // realTextureFileName.
    std::string name = meta["textureFileName"].asString(meta["realTextureFileName"].asString());
    // With neither name given, "img/hero.plist" leads to "img/hero.png".
    if (name.empty()) return fs::path(plist).replace_extension(".png").generic_string();
    // Any other name is taken relative to the list's folder: "../x.png" in "img/ui/a.plist"
    // becomes "img/x.png".
    if (fs::path(name).is_absolute()) return name;
    // normalised, so a texture that two sheets name in different ways is loaded once
    return (fs::path(plist).parent_path() / name).lexically_normal().generic_string();
}

// Checked before the texture is loaded, so a broken list costs no picture.
bool isUsableSheet(const std::string& plist, const PlistValue& root) {
    if (!root["frames"].isDict()) {
        ENGINE_LOGW("sprite sheet %s refused: no \"frames\" dictionary", plist.c_str());
        return false;
    }
    // A sheet without a format entry is read as format 0, here and in addFrames alike.
    int format = root["metadata"]["format"].asInt(0);
    if (format < 0 || format > 3) {
        ENGINE_LOGW("sprite sheet %s refused: unknown format %d", plist.c_str(), format);
        return false;
    }
    return true;
}

} // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

// Reads the list afresh and skips isUsableSheet, so a list without frames still yields a texture
// name. Nothing is added to the cache.
std::string SpriteFrameCache::textureFileOf(const std::string& plist) {
    auto root = PropertyList::load(plist);
    return root ? textureFileIn(plist, *root) : std::string{};
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isLoaded(plist)) return true;
    auto root = PropertyList::load(plist); // warns itself when missing or malformed
    if (!root || !isUsableSheet(plist, *root)) return false;
    std::string textureFile = textureFileIn(plist, *root);
    Texture2D* texture = TextureCache::instance().addImage(textureFile);
    if (!texture) {
        ENGINE_LOGW("sprite sheet %s: texture %s cannot be loaded", plist.c_str(), textureFile.c_str());
        return false;
    }
    return addFrames(plist, *root, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    // For a sheet already loaded the given texture is ignored; its frames keep the one they were
    // made with. Remove the sheet first to change it.
    if (isLoaded(plist)) return true;
    auto root = PropertyList::load(plist);
    if (!root || !isUsableSheet(plist, *root)) return false;
    if (!texture) {
        ENGINE_LOGW("sprite sheet %s: no texture given", plist.c_str());
        return false;
    }
    return addFrames(plist, *root, texture);
}

bool SpriteFrameCache::addFrames(const std::string& plist, const PlistValue& root, Texture2D* texture) {
    int format = root["metadata"]["format"].asInt(0);
    // This creates the record before any frame is read, so a sheet whose entries are all skipped
    // still counts as loaded and is not parsed again.
    auto& added = m_sheets[plist];
    for (const auto& [name, entry] : root["frames"].dict()) {
        FrameFields f = entry.isDict() ? readFrame(entry, format) : FrameFields{};
        if (!f.rect || f.rect->size.width <= 0 || f.rect->size.height <= 0) {
            ENGINE_LOGW("sprite sheet %s: frame %s skipped (no valid rectangle)", plist.c_str(),
                        name.c_str());
            continue;
        }
        SpriteFrame* frame =
            SpriteFrame::create(texture, *f.rect, f.rotated, f.offset, f.sourceSize.value_or(f.rect->size));
        // A name already present is replaced, so the sheet loaded last wins. m_frames holds the
        // reference; the sheet's record keeps a bare pointer that is compared on removal and not
        // followed.
        m_frames[name] = frame;
        added.emplace_back(name, frame);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame)
        m_frames[name] = frame;
    else
        m_frames.erase(name);
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

const std::map<std::string, std::string>& SpriteFrameCache::atlasIndex() {
    if (m_atlasIndex) return *m_atlasIndex;
    // Filled with an empty map before anything can fail, so a missing or malformed index is looked
    // for once, not at each picture, until removeSpriteFrames resets it.
    m_atlasIndex.emplace();
    if (!FileUtils::instance().isFileExist(kAtlasIndex)) return *m_atlasIndex;
    auto root = PropertyList::load(kAtlasIndex); // warns itself when malformed
    if (!root || !root->isDict()) return *m_atlasIndex;
    for (const auto& [picture, sheet] : root->dict())
        if (!sheet.asString().empty()) (*m_atlasIndex)[picture] = sheet.asString();
    return *m_atlasIndex;
}

SpriteFrame* SpriteFrameCache::packedFrame(const std::string& file) {
    if (SpriteFrame* frame = spriteFrameByName(file)) return frame;
    const auto& index = atlasIndex();
    if (auto sheet = index.find(file); sheet != index.end()) {
        // True also comes back for a sheet that was loaded before, even if this frame has since
        // been removed or the sheet lacks it, so the name is looked up again before it is trusted.
        if (addSpriteFramesWithFile(sheet->second))
            if (SpriteFrame* frame = spriteFrameByName(file)) return frame;
        ENGINE_LOGW("picture %s: not in its atlas %s; looking for the file", file.c_str(),
                    sheet->second.c_str());
    }
    return nullptr;
}

SpriteFrame* SpriteFrameCache::pictureFrame(const std::string& file) {
    if (SpriteFrame* frame = packedFrame(file)) return frame;
    Texture2D* texture = TextureCache::instance().addImage(file);
    // This frame is not entered in m_frames: each call makes a new one around the shared texture.
    // A caller that wants to keep it must hold a reference.
    return texture ? SpriteFrame::createWithTexture(texture) : nullptr;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = m_sheets.find(plist);
    if (sheet == m_sheets.end()) return;
    // If sheets A and B both bring "star" and B came later, removing A finds B's pointer under
    // that name and leaves it in place.
    for (const auto& [name, frame] : sheet->second)
        if (auto it = m_frames.find(name); it != m_frames.end() && it->second.get() == frame)
            m_frames.erase(it);
    // Erased last, since the loop walks this record. Afterwards isLoaded is false and the sheet
    // can be added again.
    m_sheets.erase(sheet);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    m_frames.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
    // Must go together with the frames: a sheet left here would count as loaded, and adding it
    // again would return true without bringing its frames back.
    m_sheets.clear();
    m_atlasIndex.reset();
}

} // namespace engine
