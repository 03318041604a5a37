/*
 * Lays the fighters' pictures out in one row on a shared texture and registers each part under its
 * file name. The constructor reads the files for their sizes and fixes the layout; the pixels are
 * filled in by a closure that runs later. The destructor takes the names out of the frame cache
 * again.
 */
#include "battle/FighterSheet.h"

#include "engine/base/Log.h"
#include "engine/services/ImageLoader.h"
#include "engine/services/SpriteFrameCache.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr int kEdge = 1; // repeated edge pixels around each picture

} // namespace

FighterSheet::FighterSheet(const std::vector<std::string>& files) {
    auto& frames = engine::SpriteFrameCache::instance();
    int width = 0, height = 0;
    // The bytes read for each picture's size, kept for the sheet's first decoding.
    auto unread = std::make_shared<std::vector<std::string>>();
    for (const std::string& file : files) {
        const bool placed =
            std::any_of(m_placed.begin(), m_placed.end(), [&](const Placed& p) { return p.file == file; });
        // The same file given twice takes one place, so two fighters with one picture end up below
        // the minimum of two.
        if (placed || frames.packedFrame(file)) continue;
        std::optional<std::string> bytes = engine::readPictureFile(file);
        const std::optional<engine::ImageSize> size = bytes ? engine::imageSize(*bytes) : std::nullopt;
        if (!size || size->width <= 0 || size->height <= 0) continue; // the figure shows the file's warning
        // Two pictures of 100x200 and 80x150 get x 1 and 103, on a texture of 184x202. `unread`
        // grows in step with `m_placed`, as the closure pairs them by index.
        m_placed.push_back({file, width + kEdge, size->width, size->height, nullptr});
        unread->push_back(std::move(*bytes));
        width += size->width + 2 * kEdge;
        height = std::max(height, size->height + 2 * kEdge);
    }
    if (m_placed.size() < 2) {
        m_placed.clear();
        return;
    }
    // Copied before the frames exist, so the closure holds no reference to them and does not need
    // this object to be alive.
    std::vector<Placed> layout = m_placed;
    m_texture = engine::Texture2D::createDeferred(width, height, [layout, unread, width, height]() {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const Placed& p = layout[i];
            std::optional<engine::Image> image = engine::decodeKeptOrLoad((*unread)[i], p.file);
            // The layout is fixed by the sizes read earlier; a picture of another size would be
            // copied past its place.
            if (!image || image->width != p.width || image->height != p.height) {
                ENGINE_LOGW("fighter sheet: %s cannot be read as it was; its place stays clear",
                            p.file.c_str());
                continue;
            }
            // Rows from kEdge above to kEdge below, each clamped to the picture, and every row's
            // first and last pixel repeated sideways.
            for (int y = -kEdge; y < p.height + kEdge; ++y) {
                const uint8_t* from =
                    image->pixels.data() + size_t(std::clamp(y, 0, p.height - 1)) * p.width * 4;
                // Points at the picture's own first pixel in the row, one row down for the edge: y
                // = -1 lands in row 0.
                uint8_t* to = pixels.data() + (size_t(y + kEdge) * width + p.x) * 4;
                std::memcpy(to, from, size_t(p.width) * 4);
                for (int e = 1; e <= kEdge; ++e) {
                    std::memcpy(to - e * 4, from, 4);
                    std::memcpy(to + (p.width + e - 1) * 4, from + (p.width - 1) * 4, 4);
                }
            }
        }
        return std::optional<std::vector<uint8_t>>(std::move(pixels));
    });
    if (!m_texture) {
        m_placed.clear();
        return;
    }
    for (Placed& p : m_placed) {
        const engine::Size size{float(p.width), float(p.height)};
        p.frame =
            engine::SpriteFrame::create(m_texture.get(), {{float(p.x), float(kEdge)}, size}, false, {}, size);
        frames.addSpriteFrame(p.frame.get(), p.file);
    }
}

FighterSheet::~FighterSheet() {
    auto& frames = engine::SpriteFrameCache::instance();
    // The name may belong to another frame by now, which must stay.
    for (const Placed& p : m_placed)
        if (frames.spriteFrameByName(p.file) == p.frame.get()) frames.removeSpriteFrameByName(p.file);
}
