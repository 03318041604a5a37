// Decoding the pictures of the loading screen (the first frame waits for them): the engine's
// decoder against the SDL_image path it replaced, and against the bare decode with nothing after it.
#include "engine/services/ImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The loading screen's pictures as the pack lays them out; empty when one is missing.
const std::vector<std::string>& loadingPictures() {
    static const std::vector<std::string> files = [] {
        const char* res = std::getenv("TARROWIND_RES");
        const std::string root = std::string(res ? res : "build/res") + "/w640/";
        std::vector<std::string> bytes;
        for (const char* name :
             {"atlas/sky", "img/font_start_en", "img/load_bar", "img/load_bar_bg", "img/login_btn_begin",
              "img/login_man", "img/login_sea_bottom", "img/login_sea_top", "img/login_title_en"}) {
            std::ifstream in(root + name + ".png", std::ios::binary);
            std::ostringstream all;
            all << in.rdbuf();
            if (!in || all.str().empty()) {
                std::fprintf(stderr, "decode_bench: %s%s.png is missing (TARROWIND_RES)\n", root.c_str(),
                             name);
                return std::vector<std::string>{};
            }
            bytes.push_back(all.str());
        }
        return bytes;
    }();
    return files;
}

void BM_EngineDecode(benchmark::State& state) {
    if (loadingPictures().empty()) return state.SkipWithError("no pack");
    for (auto _ : state)
        for (const std::string& png : loadingPictures())
            benchmark::DoNotOptimize(engine::decodeImage(png, "bench"));
}

// What the desktop did before: SDL_image, a conversion for pictures without alpha, rows copied
// into the texture's buffer, then multiplied with a divide per channel.
void BM_SdlImageDecode(benchmark::State& state) {
    if (loadingPictures().empty()) return state.SkipWithError("no pack");
    for (auto _ : state)
        for (const std::string& png : loadingPictures()) {
            SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), int(png.size())), 1);
            SDL_Surface* rgba = decoded && decoded->format->format != SDL_PIXELFORMAT_RGBA32
                                    ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0)
                                    : nullptr;
            SDL_Surface* s = rgba ? rgba : decoded;
            std::vector<uint8_t> pixels;
            pixels.reserve(size_t(s->w) * size_t(s->h) * 4);
            for (int y = 0; y < s->h; ++y) {
                const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
                pixels.insert(pixels.end(), row, row + size_t(s->w) * 4);
            }
            for (size_t i = 0; i < pixels.size(); i += 4)
                if (const unsigned a = pixels[i + 3]; a != 255)
                    for (size_t c = 0; c < 3; ++c)
                        pixels[i + c] = uint8_t((pixels[i + c] * a + 127) / 255);
            benchmark::DoNotOptimize(pixels.data());
            if (rgba) SDL_FreeSurface(rgba);
            SDL_FreeSurface(decoded);
        }
}

// The floor: the library's decode alone, no premultiplying, no texture buffer.
void BM_BareDecode(benchmark::State& state) {
    if (loadingPictures().empty()) return state.SkipWithError("no pack");
    for (auto _ : state)
        for (const std::string& png : loadingPictures()) {
            int w = 0, h = 0, n = 0;
            stbi_uc* p = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), int(png.size()),
                                               &w, &h, &n, 4);
            benchmark::DoNotOptimize(p);
            stbi_image_free(p);
        }
}

} // namespace

BENCHMARK(BM_EngineDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlImageDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
