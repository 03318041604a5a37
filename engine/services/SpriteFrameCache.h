#pragma once
// Named frames of sprite sheets: a property list of frames plus its texture. Main thread only.
#include "engine/base/Ref.h"
#include "engine/services/SpriteFrame.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class PlistValue;

class SpriteFrameCache {
  public:
    static SpriteFrameCache& instance();

    // Adds every frame of a sheet (through FileUtils). Its texture is "metadata/textureFileName"
    // beside the property list, or the list's own name with ".png". A sheet already loaded is
    // skipped. False with a warning when the list or its texture is missing or malformed;
    // a broken frame entry is skipped with a warning naming it.
    bool addSpriteFramesWithFile(const std::string& plist);
    // Same, with the texture given.
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // The frame, or null (quietly: callers name what they missed).
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    // What shows a picture file ("img/x.png"): the loaded frame of that name, else its frame in
    // the atlas sheet the pack's index names (the sheet is loaded then), else the whole picture
    // file. Null, with the texture cache's warning, when none of them has it.
    SpriteFrame* pictureFrame(const std::string& file);
    // The same without the whole file: the loaded frame or its frame in the atlas, else null quietly.
    SpriteFrame* packedFrame(const std::string& file);
    // The pack's index of atlases: picture file → sheet plist (a pack may have none).
    static constexpr const char* kAtlasIndex = "atlas/index.plist";
    // Drops the frames a sheet added (its texture stays in the texture cache).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    // Also forgets the atlas index, so a pack found elsewhere is read afresh.
    void removeSpriteFrames();
    bool isLoaded(const std::string& plist) const { return m_sheets.contains(plist); }
    size_t size() const { return m_frames.size(); }

    // The texture file a sheet names, resolved beside the property list ("" when the list is unreadable).
    static std::string textureFileOf(const std::string& plist);

  private:
    bool addFrames(const std::string& plist, const PlistValue& root, Texture2D* texture);
    const std::map<std::string, std::string>& atlasIndex();
    std::optional<std::map<std::string, std::string>> m_atlasIndex;
    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    // plist → the frames it added, so a name another sheet took over is left alone on removal.
    std::map<std::string, std::vector<std::pair<std::string, const SpriteFrame*>>> m_sheets;
};

} // namespace engine
