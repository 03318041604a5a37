#include "engine/services/TextureCache.h"

#include "engine/services/ImageLoader.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (Texture2D* cached = textureForKey(name)) return cached;
    auto image = loadImage(name); // warns itself about a missing or broken file
    if (!image) return nullptr;
    Texture2D* texture = Texture2D::create(image->width, image->height, std::move(image->pixels));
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
    std::erase_if(m_textures, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

} // namespace engine
