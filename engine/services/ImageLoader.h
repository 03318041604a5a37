#pragma once
// Picture files in and out: PNG and JPEG decoded into premultiplied RGBA8, PNG written.
// Each platform's backend brings the decoder (SDL2_image on the desktop).
// Any thread (no shared state), but textures made from the result are main-thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Pixels top row first, 4 bytes each (R, G, B, A).
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    bool empty() const { return width == 0 || height == 0; }
};

// Decodes file bytes; the colour channels come out multiplied by alpha (a PNG whose text chunk
// "alpha" says "premultiplied" is taken as it is).
// `nameForLog` names the picture in the warning when the bytes are not a picture.
std::optional<Image> decodeImage(std::string_view bytes, const std::string& nameForLog);
// Reads a picture through FileUtils (search paths); nullopt with a warning naming it when missing or broken.
std::optional<Image> loadImage(const std::string& name);
// Writes the pixels as they are (no un-premultiplying) to a PNG file; false with a warning on failure.
bool writePng(const std::string& path, const Image& image);

} // namespace engine
