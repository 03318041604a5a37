#pragma once
// Picture files in and out: PNG and JPEG decoded into premultiplied RGBA8, PNG written. The same
// decoder on every platform (the tree's own stb_image). Any thread (no shared state), but textures
// made from the result are main-thread only.
#include <cstddef>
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

// Decodes file bytes; the colour channels come out multiplied by alpha. A PNG whose tEXt chunk
// "alpha" says "premultiplied" was multiplied when the pack was made and is taken as it is.
// `nameForLog` names the picture in the warning when the bytes are not a picture.
std::optional<Image> decodeImage(std::string_view bytes, const std::string& nameForLog);
// A picture file's bytes through FileUtils (search paths); nullopt with a warning naming it when missing.
std::optional<std::string> readPictureFile(const std::string& name);
// Reads a picture through FileUtils (search paths); nullopt with a warning naming it when missing or broken.
std::optional<Image> loadImage(const std::string& name);
// Decodes `kept`, the bytes of file `name` read earlier (for its size), and lets them go; once
// they are gone, reads the file again. So a picture read for its header is not read twice.
std::optional<Image> decodeKeptOrLoad(std::string& kept, const std::string& name);
struct ImageSize {
    int width = 0, height = 0;
};
// The size in a picture's header, read without decoding it; nullopt when the bytes are no picture.
std::optional<ImageSize> imageSize(std::string_view bytes);
// Writes the pixels as they are (no un-premultiplying) to a PNG file; false with a warning on failure.
bool writePng(const std::string& path, const Image& image);
// Multiplies the colour of RGBA8 pixels by their alpha, in place (`bytes` a multiple of 4).
void premultiplyAlpha(uint8_t* rgba, size_t bytes);

} // namespace engine
