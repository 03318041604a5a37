// The game's outlined texts: what composing the outline adds to drawing the glyphs, for the
// texts of a recruit list in both languages (a screen like it makes its texts when it opens).
#include "shell/OutlinedText.h"

#include "engine/services/TextRasterizer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kTexts[] = {"Deckhand Pip", "Lv:1/200", "Recruit",    "Surging Fist", "Quality", "1200",
                              "甲板水手皮普", "招募英雄", "等级:1/200", "百炮齐发",     "品质",    "购买"};

// The pack's font at the labels' usual sizes; empty when the pack is not built.
engine::TextStyle style(int pixelSize) {
    const char* res = std::getenv("TARROWIND_RES");
    engine::TextStyle s;
    s.fontFile = std::string(res ? res : "build/res") + "/w640/conf/Lolita-V2.ttf";
    s.pixelSize = pixelSize;
    return s;
}

bool haveFont() {
    static const bool found = std::filesystem::exists(style(30).fontFile);
    if (!found)
        std::fprintf(stderr, "label_bench: no pack font at %s (TARROWIND_RES)\n", style(30).fontFile.c_str());
    return found;
}

void BM_GlyphsOnly(benchmark::State& state) {
    if (!haveFont()) return state.SkipWithError("no pack font");
    const engine::TextStyle s = style(int(state.range(0)));
    for (auto _ : state)
        for (const char* text : kTexts)
            benchmark::DoNotOptimize(engine::TextRasterizer::instance().render(text, s));
}

void BM_GlyphsAndOutline(benchmark::State& state) {
    if (!haveFont()) return state.SkipWithError("no pack font");
    const engine::TextStyle s = style(int(state.range(0)));
    // The label's stroke: a fifteenth of the size.
    const float radius = float(state.range(0)) / 15;
    const int pad = int(std::ceil(radius)) + 1;
    for (auto _ : state)
        for (const char* text : kTexts)
            benchmark::DoNotOptimize(composeOutlined(engine::TextRasterizer::instance().render(text, s),
                                                     radius, pad, {255, 255, 255}, {0, 0, 0}));
}

} // namespace

BENCHMARK(BM_GlyphsOnly)->Arg(22)->Arg(30)->Arg(44)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlyphsAndOutline)->Arg(22)->Arg(30)->Arg(44)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
