#include "engine/render/TexturePages.h"

#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

using namespace engine;

namespace {

// A w × h picture whose every byte says `mark`, so each place can be read back.
std::vector<uint8_t> filled(int w, int h, uint8_t mark) {
    return std::vector<uint8_t>(size_t(w) * size_t(h) * 4, mark);
}

uint8_t texel(const Texture2D& t, int x, int y) {
    return t.pixels()[(size_t(y) * size_t(t.pixelsWide()) + size_t(x)) * 4];
}

// The picture lies in its place, and the ring of texels around it is clear.
void expectHeld(const TexturePages::Slot& slot, uint8_t mark) {
    ASSERT_TRUE(slot);
    const Texture2D& t = *slot.texture();
    const Rect r = slot.rectInPixels();
    const int x0 = int(r.minX()), y0 = int(r.minY()), x1 = int(r.maxX()), y1 = int(r.maxY());
    for (int y = std::max(0, y0 - 1); y < std::min(t.pixelsHigh(), y1 + 1); ++y)
        for (int x = std::max(0, x0 - 1); x < std::min(t.pixelsWide(), x1 + 1); ++x) {
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            ASSERT_EQ(texel(t, x, y), inside ? mark : 0) << "at " << x << ", " << y;
        }
}

} // namespace

TEST(TexturePages, PicturesSharePagesFreedPlacesAreTakenAgainAndEmptyPagesGo) {
    TexturePages pages(64, 32);
    auto a = filled(10, 6, 1), b = filled(10, 6, 2), c = filled(8, 6, 3), tall = filled(40, 14, 4);
    std::optional<TexturePages::Slot> first = pages.place(10, 6, a.data());
    TexturePages::Slot second = pages.place(10, 6, b.data());
    expectHeld(*first, 1);
    expectHeld(second, 2);
    EXPECT_EQ(first->texture(), second.texture()) << "one page for both";
    EXPECT_EQ(pages.pageCount(), 1u);

    // A narrower picture takes the freed place; what the old one left beside it is cleared.
    const Rect freed = first->rectInPixels();
    first.reset();
    TexturePages::Slot third = pages.place(8, 6, c.data());
    EXPECT_EQ(third.rectInPixels().origin, freed.origin);
    expectHeld(third, 3);
    expectHeld(second, 2);

    // Taller than the shelf: a shelf of its own; then no room left, a second page.
    TexturePages::Slot fourth = pages.place(40, 14, tall.data());
    EXPECT_EQ(fourth.texture(), second.texture());
    expectHeld(fourth, 4);
    TexturePages::Slot fifth = pages.place(40, 14, tall.data());
    EXPECT_NE(fifth.texture(), second.texture());
    EXPECT_EQ(pages.pageCount(), 2u);

    // Wider than a page: a texture of its own, of the picture's size.
    auto wide = filled(70, 4, 5);
    TexturePages::Slot own = pages.place(70, 4, wide.data());
    ASSERT_TRUE(own);
    EXPECT_EQ(own.texture()->pixelsWide(), 70);
    EXPECT_EQ(own.rectInPixels(), (Rect{0, 0, 70, 4}));
    EXPECT_EQ(pages.pageCount(), 2u);

    // A moved slot keeps its place; the page goes with its last picture.
    TexturePages::Slot moved = std::move(fifth);
    expectHeld(moved, 4);
    moved = {};
    EXPECT_EQ(pages.pageCount(), 1u);
    second = {}, third = {}, fourth = {};
    EXPECT_EQ(pages.pageCount(), 0u);
    AutoreleasePool::current().drain();
}

// Many pictures placed and freed in a mixed order never overlap (rings included) nor spoil
// each other's pixels.
TEST(TexturePages, PlacesNeverOverlapThroughManyPlacingsAndFreeings) {
    TexturePages pages(128, 64);
    std::mt19937 random(7);
    std::vector<std::pair<TexturePages::Slot, uint8_t>> live;
    for (int step = 0; step < 400; ++step) {
        if (!live.empty() && random() % 3 == 0) {
            live.erase(live.begin() + std::ptrdiff_t(random() % live.size()));
            continue;
        }
        const int w = 1 + int(random() % 40), h = 1 + int(random() % 20);
        const auto mark = uint8_t(1 + step % 250);
        auto picture = filled(w, h, mark);
        live.emplace_back(pages.place(w, h, picture.data()), mark);
    }
    for (std::size_t i = 0; i < live.size(); ++i) {
        expectHeld(live[i].first, live[i].second);
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            if (live[i].first.texture() != live[j].first.texture()) continue;
            const Rect a = live[i].first.rectInPixels(), b = live[j].first.rectInPixels();
            EXPECT_FALSE(a.minX() - 1 < b.maxX() + 1 && b.minX() - 1 < a.maxX() + 1 &&
                         a.minY() - 1 < b.maxY() + 1 && b.minY() - 1 < a.maxY() + 1)
                << i << " and " << j;
        }
    }
    live.clear();
    EXPECT_EQ(pages.pageCount(), 0u);
    AutoreleasePool::current().drain();
}
