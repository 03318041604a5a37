// Property lists, and the two readers built on them: particle systems and sprite sheets.
#include "FuzzSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/ImageLoader.h"
#include "engine/services/PropertyList.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made once: an 8 by 8 picture of 8 * 8 * 4 = 256 bytes, all 200, so a sprite sheet that names
    // sheet.png can find a real texture. If it cannot be written, ready stays false and each input
    // is skipped.
    static const bool ready = [] {
        fuzz::useScratchPack();
        const auto png = fuzz::scratch() / "w640" / "sheet.png";
        return engine::writePng(png.string(), engine::Image{8, 8, std::vector<uint8_t>(8 * 8 * 4, 200)});
    }();
    if (!ready) return 0;
    const std::string_view text = fuzz::asText(data, size);
    const auto value = engine::PropertyList::parse(text, "fuzz.plist");
    if (value) {
        if (engine::ParticleSystem* particles =
                engine::ParticleSystem::createWithDictionary(*value, "", "fuzz")) {
            for (int i = 0; i < 20; ++i)
                particles->update(1.f / 60);
        }
    }
    fuzz::writeResource("sheet.plist", text);
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist");
    // Both caches outlive this call; left filled, they would let one input's frames and textures
    // answer for the next.
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    engine::AutoreleasePool::current().drain();
    return 0;
}
