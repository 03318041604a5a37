/*
 * Decodes pictures into tightly packed RGBA pixels with premultiplied alpha, and writes such
 * pixels out as PNG. loadImage fetches the bytes and passes them to decodeImage, which has
 * SDL_image build a surface, looks in the bytes for a mark that the colour is premultiplied
 * already, and lets imageFromSurface copy and, if needed, multiply. A picture that cannot be
 * loaded or written is logged and reported as an empty optional or false.
 */
#include "engine/services/ImageLoader.h"

#include "engine/backend/SurfaceImage.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

namespace engine {
namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
} // namespace

namespace {
// True when the PNG says its colour is premultiplied already (a text chunk alpha=premultiplied
// before the pixel data, as the pack generator writes it).
bool saysPremultiplied(std::string_view png) {
    static constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
    // Keyword, zero byte and text: 5 + 1 + 13 = 19. The length is given because the zero would
    // otherwise end the string.
    static constexpr std::string_view kMark{"alpha\0premultiplied", 19};
    if (!png.starts_with(kSignature)) return false;
    for (size_t at = kSignature.size(); at + 8 <= png.size();) {
        const auto* b = reinterpret_cast<const unsigned char*>(png.data() + at);
        // PNG lengths are big-endian: the bytes 0, 0, 0, 19 mean 19.
        const size_t length = size_t(b[0]) << 24 | size_t(b[1]) << 16 | size_t(b[2]) << 8 | b[3];
        const std::string_view type = png.substr(at + 4, 4);
        // A length beyond the bytes left ends the search; the subtraction cannot wrap, as the loop
        // condition guarantees 8 bytes here.
        if (type == "IDAT" || length > png.size() - at - 8) return false;
        if (type == "tEXt" && png.substr(at + 8, length) == kMark) return true;
        at += 12 + length; // length, type, data, check sum
    }
    return false;
}
} // namespace

// The surface must not be null and stays the caller's; a converted copy is freed on return.
std::optional<Image> imageFromSurface(SDL_Surface* surface, bool premultiplied) {
    // Pictures with alpha decode as RGBA already: read those in place, convert only the rest.
    SurfacePtr converted;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) return std::nullopt;
        surface = converted.get();
    }
    Image image{surface->w, surface->h, {}};
    const size_t rowBytes = size_t(surface->w) * 4;
    image.pixels.reserve(rowBytes * size_t(surface->h)); // appended row by row: no zero-fill first
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, which may be larger than rowBytes; the padding is left out of
        // the image.
        const uint8_t* row =
            static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
        image.pixels.insert(image.pixels.end(), row, row + rowBytes);
    }
    SDL_UnlockSurface(surface);
    // One rule end to end: every texture holds premultiplied alpha.
    for (size_t i = 0; !premultiplied && i < image.pixels.size(); i += 4) {
        // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100. Opaque pixels would come out unchanged, so they are skipped.
        unsigned a = image.pixels[i + 3];
        if (a == 255) continue;
        for (size_t c = 0; c < 3; ++c)
            image.pixels[i + c] = uint8_t((image.pixels[i + c] * a + 127) / 255);
    }
    return image;
}

std::optional<Image> decodeImage(std::string_view bytes, const std::string& nameForLog) {
    // The stream reads the caller's bytes in place, and the 1 passed below makes IMG_Load_RW close
    // it, whether or not decoding works.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SurfacePtr decoded(rw ? IMG_Load_RW(rw, 1) : nullptr);
    std::optional<Image> image =
        decoded ? imageFromSurface(decoded.get(), saysPremultiplied(bytes)) : std::nullopt;
    if (!image) ENGINE_LOGW("picture %s cannot be decoded: %s", nameForLog.c_str(), IMG_GetError());
    return image;
}

std::optional<Image> loadImage(const std::string& name) {
    auto bytes = FileUtils::instance().getStringFromFile(name);
    if (!bytes) {
        ENGINE_LOGW("picture missing: %s", name.c_str());
        return std::nullopt;
    }
    return decodeImage(*bytes, name);
}

bool writePng(const std::string& path, const Image& image) {
    // The surface below trusts width and height, so a buffer of another size could be read past
    // its end.
    if (image.empty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
        ENGINE_LOGW("no picture to write to %s", path.c_str());
        return false;
    }
    // The surface only borrows the pixels: freeing it leaves the image's buffer alone.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()),
                                                          image.width, image.height, 32, image.width * 4,
                                                          SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        ENGINE_LOGW("cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
