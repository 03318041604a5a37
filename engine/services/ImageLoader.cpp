/*
 * Turns picture bytes into premultiplied RGBA through stb_image and writes pixels out as PNG.
 * loadImage() gets the bytes from readPictureFile() and passes them to decodeImage(), which
 * multiplies by alpha unless the PNG carries the pack's mark. decodeKeptOrLoad() joins the same
 * path but skips the file when bytes were kept. Failures return nullopt or false, with a warning
 * except from imageSize().
 */
#include "engine/services/ImageLoader.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

namespace engine {
namespace {

uint32_t bigEndian32(const unsigned char* p) {
    // Each byte is widened before the shift, since a top byte of 0x80 or more would overflow a
    // signed int.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The pack writes a tEXt chunk "alpha" = "premultiplied" into pictures it already multiplied.
// Walks the chunks only as far as they stay inside the bytes; anything odd counts as unmarked.
bool saysPremultiplied(std::string_view bytes) {
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is given because the text holds a zero byte, where a plain literal would end: 5 +
    // 1 + 13 = 19.
    static constexpr std::string_view mark("alpha\0premultiplied", 19);
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) return false;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // A chunk has 12 bytes around its data: length, type and checksum, 4 each.
    for (size_t at = 8; bytes.size() - at >= 12;) {
        const uint64_t length = bigEndian32(data + at);
        const std::string_view type = bytes.substr(at + 4, 4);
        // Keeps `at` within the bytes, so the subtractions cannot wrap. With 50 bytes and `at` 8,
        // up to 30 data bytes fit; exactly 30 moves `at` to 50 and ends the loop.
        if (length > bytes.size() - at - 12) return false;
        if (type == "tEXt" && bytes.substr(at + 8, size_t(length)) == mark) return true;
        if (type == "IEND") return false;
        at += 12 + size_t(length);
    }
    return false;
}

struct StbFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};

} // namespace

void premultiplyAlpha(uint8_t* rgba, size_t bytes) {
    for (uint8_t* p = rgba; p + 4 <= rgba + bytes; p += 4) {
        const unsigned a = p[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            // c·a/255 rounded, as (x + 1 + x/256) / 256: exact for every 8-bit pair, no divide.
            const unsigned x = p[c] * a + 127;
            // For colour 200 and alpha 128, x is 25727 and 25828 >> 8 gives 100 (exactly, 100.39).
            // Alpha 0 gives 0.
            p[c] = uint8_t((x + 1 + (x >> 8)) >> 8);
        }
    }
}

std::optional<Image> decodeImage(std::string_view bytes, const std::string& nameForLog) {
    int width = 0, height = 0, channels = 0;
    // Pictures with or without alpha come out as RGBA from the decoding pass itself.
    std::unique_ptr<unsigned char, StbFree> decoded(
        bytes.size() > size_t(INT32_MAX)
            ? nullptr
            : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &width,
                                    &height, &channels, 4));
    if (!decoded) {
        // The size is tested again because stb was never called for oversized bytes and has no
        // reason to give for them.
        ENGINE_LOGW("picture %s cannot be decoded: %s", nameForLog.c_str(),
                    bytes.size() > size_t(INT32_MAX) ? "too large" : stbi_failure_reason());
        return std::nullopt;
    }
    // Widened before multiplying so a large picture cannot overflow int. The factor is 4, not
    // `channels`, which reports what the file held.
    const size_t size = size_t(width) * size_t(height) * 4;
    // One rule end to end: every texture holds premultiplied alpha.
    if (!saysPremultiplied(bytes)) premultiplyAlpha(decoded.get(), size);
    Image image{width, height, {}};
    image.pixels.assign(decoded.get(), decoded.get() + size);
    return image;
}

std::optional<ImageSize> imageSize(std::string_view bytes) {
    int width = 0, height = 0, channels = 0;
    // stb takes the length as an int, so larger inputs are turned away before the cast.
    if (bytes.size() > size_t(INT32_MAX) ||
        !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &width,
                               &height, &channels))
        return std::nullopt;
    return ImageSize{width, height};
}

std::optional<std::string> readPictureFile(const std::string& name) {
    auto bytes = FileUtils::instance().getStringFromFile(name);
    if (!bytes) ENGINE_LOGW("picture missing: %s", name.c_str());
    return bytes;
}

std::optional<Image> loadImage(const std::string& name) {
    auto bytes = readPictureFile(name);
    if (!bytes) return std::nullopt;
    return decodeImage(*bytes, name);
}

std::optional<Image> decodeKeptOrLoad(std::string& kept, const std::string& name) {
    auto image = kept.empty() ? loadImage(name) : decodeImage(kept, name); // both warn
    // Released only after decoding, which reads from it. The swap gives the memory back, where
    // clear() may keep the capacity; the empty string also sends the next call to the file.
    std::string().swap(kept);
    return image;
}

bool writePng(const std::string& path, const Image& image) {
    // stb gets a bare pointer and trusts the dimensions, so the buffer must match them: 2 by 3
    // pixels need 24 bytes.
    if (image.empty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
        ENGINE_LOGW("no picture to write to %s", path.c_str());
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        ENGINE_LOGW("cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace engine
