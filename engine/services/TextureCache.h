#pragma once
// Pictures loaded once and shared, keyed by the name they were asked for. Main thread only.
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

#include <map>
#include <set>
#include <string>

namespace engine {

class TextureCache {
  public:
    static TextureCache& instance();

    // The texture of a picture file (through FileUtils), loaded on first use. Null with a
    // warning naming the file when it is missing, broken or too large.
    Texture2D* addImage(const std::string& name);
    // Keeps a texture made elsewhere under `key` (replacing what was there).
    void addTexture(const std::string& key, Texture2D* texture);
    Texture2D* textureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops every texture that only the cache still holds.
    void removeUnusedTextures();
    // Lets go of the pixels (memory and GPU) of every picture file not in `drawn`; they are read
    // again when something draws the picture. Returns how many were let go.
    int releasePixelsExcept(const std::set<const Texture2D*>& drawn);
    size_t size() const { return m_textures.size(); }

  private:
    std::map<std::string, RefPtr<Texture2D>> m_textures;
};

} // namespace engine
