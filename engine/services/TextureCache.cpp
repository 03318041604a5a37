/*
 * Keeps one shared texture for each name and puts off decoding until the pixels are needed.
 * addImage reads the file, takes the size from its header and hands the texture a callback that
 * decodes later. The map's references keep textures alive, and releasePixelsExcept frees their
 * pixels without dropping the textures themselves.
 */
#include "engine/services/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/services/ImageLoader.h"

#include <memory>

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (Texture2D* cached = textureForKey(name)) return cached;
    auto bytes = readPictureFile(name);
    if (!bytes) return nullptr;
    const auto size = imageSize(*bytes);
    if (!size) {
        ENGINE_LOGW("picture %s cannot be decoded: not a picture", name.c_str());
        return nullptr;
    }
    // Only the header is read now; the pixels when something draws the picture. The bytes read
    // are kept for that first decoding, the file is read again only after a release.
    auto unread = std::make_shared<std::string>(std::move(*bytes));
    // The callback owns a copy of the name and a share of the bytes, because it can run long after
    // addImage has returned.
    Texture2D* texture = Texture2D::createDeferred(size->width, size->height,
                                                   [name, unread]() -> std::optional<std::vector<uint8_t>> {
                                                       auto image = decodeKeptOrLoad(*unread, name);
                                                       if (!image) return std::nullopt;
                                                       return std::move(image->pixels);
                                                   });
    // Failures are not remembered, so asking for the same name again reads the file again.
    if (!texture) return nullptr;
    m_textures[name] = texture;
    return texture;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (texture)
        m_textures[key] = texture;
    else
        m_textures.erase(key);
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    m_textures.erase(key);
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the map's own reference.
    std::erase_if(m_textures, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

int TextureCache::releasePixelsExcept(const std::set<const Texture2D*>& drawn) {
    int released = 0;
    for (const auto& entry : m_textures) {
        Texture2D* texture = entry.second.get();
        // releasePixels comes last because it has the effect: it is reached just for textures that
        // hold pixels and are not being drawn, and counts when it reports success. The entry
        // stays, so pointers to the texture remain valid.
        if (texture->holdsPixels() && !drawn.contains(texture) && texture->releasePixels()) ++released;
    }
    return released;
}

} // namespace engine
