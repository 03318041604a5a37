#include "engine/render/TexturePages.h"

#include <algorithm>

namespace engine {
namespace {
// Around each picture a ring of clear pixels, so smooth filtering at its edge reads nothing of
// its neighbours; shelf heights round up to this step, so texts of one size share shelves.
constexpr int kRing = 1;
constexpr int kShelfStep = 4;
} // namespace

TexturePages::Slot& TexturePages::Slot::operator=(Slot&& other) noexcept {
    if (this == &other) return *this;
    release();
    m_texture = std::move(other.m_texture);
    m_page = std::move(other.m_page);
    m_shelf = other.m_shelf;
    m_x = other.m_x, m_y = other.m_y, m_w = other.m_w, m_h = other.m_h;
    other.m_texture = nullptr;
    return *this;
}

void TexturePages::Slot::release() {
    if (m_page) m_page->give(m_shelf, m_x - kRing, m_w + 2 * kRing);
    m_page.reset();
    m_texture = nullptr;
}

bool TexturePages::Page::take(int w, int h, int& shelf, int& x, int& y, int pageWidth, int pageHeight) {
    // The lowest shelf that is tall enough and not much taller, with a gap wide enough.
    int best = -1;
    std::size_t span = 0;
    for (std::size_t s = 0; s < shelves.size(); ++s) {
        const Shelf& sh = shelves[s];
        if (sh.height < h || sh.height > h + h / 2 + kShelfStep) continue;
        if (best >= 0 && sh.height >= shelves[std::size_t(best)].height) continue;
        for (std::size_t f = 0; f < sh.free.size(); ++f)
            if (sh.free[f].second >= w) {
                best = int(s), span = f;
                break;
            }
    }
    if (best < 0) {
        const int height = (h + kShelfStep - 1) / kShelfStep * kShelfStep;
        if (top + height > pageHeight) return false;
        shelves.push_back({top, height, {{0, pageWidth}}});
        top += height;
        best = int(shelves.size() - 1);
        span = 0;
    }
    Shelf& sh = shelves[std::size_t(best)];
    auto& gap = sh.free[span];
    shelf = best, x = gap.first, y = sh.y;
    gap.first += w, gap.second -= w;
    if (gap.second == 0) sh.free.erase(sh.free.begin() + std::ptrdiff_t(span));
    ++sh.used;
    return true;
}

void TexturePages::Page::give(int shelf, int x, int w) {
    Shelf& sh = shelves[std::size_t(shelf)];
    auto at = std::lower_bound(sh.free.begin(), sh.free.end(), std::pair{x, 0});
    at = sh.free.insert(at, {x, w});
    // Join the gap after, then the one before.
    if (at + 1 != sh.free.end() && at->first + at->second == (at + 1)->first) {
        at->second += (at + 1)->second;
        sh.free.erase(at + 1);
    }
    if (at != sh.free.begin() && (at - 1)->first + (at - 1)->second == at->first) {
        (at - 1)->second += at->second;
        sh.free.erase(at);
    }
    --sh.used;
    // Empty shelves at the top give their rows back, so another height can use them.
    while (!shelves.empty() && shelves.back().used == 0) {
        top = shelves.back().y;
        shelves.pop_back();
    }
}

TexturePages::Slot TexturePages::place(int w, int h, const uint8_t* rgba) {
    Slot slot;
    if (w <= 0 || h <= 0) return slot;
    const int rw = w + 2 * kRing, rh = h + 2 * kRing;
    if (rw > m_pageWidth || rh > m_pageHeight / 2) {
        slot.m_texture =
            Texture2D::create(w, h, std::vector<uint8_t>(rgba, rgba + size_t(w) * size_t(h) * 4));
        slot.m_w = w, slot.m_h = h;
        return slot;
    }
    std::erase_if(m_pages, [](const std::weak_ptr<Page>& p) { return p.expired(); });
    std::shared_ptr<Page> page;
    int shelf = 0, x = 0, y = 0;
    for (const std::weak_ptr<Page>& p : m_pages) {
        std::shared_ptr<Page> held = p.lock();
        if (held->take(rw, rh, shelf, x, y, m_pageWidth, m_pageHeight)) {
            page = std::move(held);
            break;
        }
    }
    if (!page) {
        Texture2D* texture = Texture2D::create(m_pageWidth, m_pageHeight,
                                               std::vector<uint8_t>(size_t(m_pageWidth) * m_pageHeight * 4));
        if (!texture) return slot;
        page = std::make_shared<Page>();
        page->texture = texture;
        page->take(rw, rh, shelf, x, y, m_pageWidth, m_pageHeight);
        m_pages.push_back(page);
    }
    // The picture with its clear ring, so nothing of a picture that lay there before shows.
    std::vector<uint8_t> block(size_t(rw) * size_t(rh) * 4, 0);
    for (int row = 0; row < h; ++row)
        std::copy_n(rgba + size_t(row) * size_t(w) * 4, size_t(w) * 4,
                    block.data() + (size_t(row + kRing) * size_t(rw) + kRing) * 4);
    page->texture->updateRegion(x, y, rw, rh, block.data());
    slot.m_texture = page->texture;
    slot.m_page = std::move(page);
    slot.m_shelf = shelf;
    slot.m_x = x + kRing, slot.m_y = y + kRing, slot.m_w = w, slot.m_h = h;
    return slot;
}

std::size_t TexturePages::pageCount() {
    std::erase_if(m_pages, [](const std::weak_ptr<Page>& p) { return p.expired(); });
    return m_pages.size();
}

} // namespace engine
