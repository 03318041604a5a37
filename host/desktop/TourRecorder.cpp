/*
 * Collects faults while a scripted run goes on and turns them into files at its end. From
 * construction to destruction the object holds the engine's log sink, which echoes lines to stderr
 * and keeps those about missing pictures. Each stop adds these and the layout faults to one list,
 * under the shot's name. Finishing writes that list, then reads the screenshots back from disk, so
 * they must still be there, and pastes them shrunk into a grid.
 */
#include "TourRecorder.h"

#include "shell/LayoutCheck.h"
#include "shell/MFUtils.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/ImageLoader.h"
#include "engine/services/TextRasterizer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// File name without folder or extension: "out/map.png" gives "map".
std::string stopName(const std::string& shot) {
    return std::filesystem::path(shot).stem().string();
}

// A quarter-size copy of `shot` with its name below, placed at (x, y) on the sheet.
void paste(engine::Image& sheet, const engine::Image& shot, int x, int y, const std::string& name) {
    constexpr int k = 4;
    for (int ty = 0; ty < shot.height / k; ++ty)
        for (int tx = 0; tx < shot.width / k; ++tx) {
            // Each output pixel is the mean of a 4x4 block, channel by channel; a sum reaches at
            // most 16 * 255 = 4080. Leftover columns and rows at the right and bottom edges are
            // dropped.
            int sum[4] = {};
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += shot.pixels[(size_t(ty * k + dy) * shot.width + tx * k + dx) * 4 + c];
            uint8_t* out = &sheet.pixels[(size_t(y + ty) * sheet.width + x + tx) * 4];
            for (int c = 0; c < 4; ++c)
                out[c] = uint8_t(sum[c] / (k * k));
        }
    engine::TextStyle style;
    style.fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    style.pixelSize = 14;
    const engine::Image text = engine::TextRasterizer::instance().render(name, style);
    for (int ty = 0; ty < text.height && y + shot.height / k + 2 + ty < sheet.height; ++ty)
        for (int tx = 0; tx < text.width && tx < shot.width / k; ++tx) {
            const uint8_t a = text.pixels[(size_t(ty) * text.width + tx) * 4 + 3];
            uint8_t* out = &sheet.pixels[(size_t(y + shot.height / k + 2 + ty) * sheet.width + x + tx) * 4];
            // The text's alpha serves as grey level, and max keeps whatever is already brighter.
            out[0] = out[1] = out[2] = std::max(out[0], a);
        }
}

} // namespace

TourRecorder::TourRecorder(std::string reportFile, std::string sheetFile)
    : m_reportFile(std::move(reportFile)), m_sheetFile(std::move(sheetFile)) {
    engine::setLogSink([this](engine::LogLevel level, std::string_view line) {
        std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
        if (level >= engine::LogLevel::Warning && line.find("missing") != std::string_view::npos)
            m_missing.emplace_back(line);
    });
}

TourRecorder::~TourRecorder() {
    // The sink captured this object, so it must not outlive it.
    engine::setLogSink({});
}

void TourRecorder::stop(const std::string& shot) {
    m_shots.push_back(shot);
    const std::string name = stopName(shot);
    const LayoutCheck::Options options{.screen = engine::Director::instance().winSize(),
                                       .english = MFUtils::isEnglish()};
    for (const std::string& fault :
         LayoutCheck::check(engine::Director::instance().getRunningScene(), options))
        m_faults.push_back(name + ": " + fault);
    for (const std::string& line : m_missing)
        m_faults.push_back(name + ": a picture is missing: " + line);
    // Emptied so that the next stop reports only what was logged after this one.
    m_missing.clear();
}

bool TourRecorder::finish() {
    bool ok = m_faults.empty();
    if (!m_reportFile.empty()) {
        std::ofstream report(m_reportFile);
        for (const std::string& fault : m_faults)
            report << fault << "\n";
        ok = ok && bool(report);
    }
    for (const std::string& fault : m_faults)
        std::fprintf(stderr, "layout: %s\n", fault.c_str());
    // This also guards the front() call below, which needs at least one shot.
    if (m_sheetFile.empty() || m_shots.empty()) return ok;
    std::vector<engine::Image> shots;
    for (const std::string& shot : m_shots) {
        auto bytes = engine::FileUtils::readFile(shot);
        auto image = bytes ? engine::decodeImage(*bytes, shot) : std::nullopt;
        // An unreadable shot becomes an empty image, so indexes still match m_shots and names stay
        // with their pictures.
        shots.push_back(image.value_or(engine::Image{}));
    }
    // The first shot sets the cell size: 540x960 gives 143x264, a 135x240 picture with margins and
    // a strip for the name.
    const int cellW = shots.front().width / 4 + 8, cellH = shots.front().height / 4 + 24, columns = 8;
    // Rounds up: 17 shots need 3 rows.
    const int rows = int((shots.size() + columns - 1) / columns);
    engine::Image sheet{cellW * columns, cellH * rows, {}};
    sheet.pixels.assign(size_t(sheet.width) * sheet.height * 4, 0);
    for (size_t i = 3; i < sheet.pixels.size(); i += 4)
        sheet.pixels[i] = 255;
    // Empty shots and those too big for the cell leave it black.
    for (size_t k = 0; k < shots.size(); ++k)
        if (shots[k].width / 4 + 8 <= cellW && shots[k].height / 4 + 24 <= cellH && !shots[k].empty())
            paste(sheet, shots[k], int(k % columns) * cellW + 4, int(k / columns) * cellH + 4,
                  stopName(m_shots[k]));
    // Writing comes first, so earlier faults don't prevent the sheet.
    return engine::writePng(m_sheetFile, sheet) && ok;
}
