#pragma once
// Small pictures made at run time (texts) share a few page textures instead of a texture each,
// so the quads that show them batch. A page is cut into shelves of similar heights; a freed
// place is taken again, and a page goes when its last place is freed. A picture too big for a
// page gets a texture of its own. Main thread only.
#include "engine/base/Math.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class TexturePages {
    struct Page;

  public:
    // Where one picture lies; frees its place when it goes (move only).
    class Slot {
      public:
        Slot() = default;
        Slot(Slot&& other) noexcept { *this = std::move(other); }
        Slot& operator=(Slot&& other) noexcept;
        ~Slot() { release(); }

        Texture2D* texture() const { return m_texture.get(); }
        // The picture's rectangle in the texture, pixels from its top-left corner.
        Rect rectInPixels() const { return {float(m_x), float(m_y), float(m_w), float(m_h)}; }
        explicit operator bool() const { return m_texture.get() != nullptr; }

      private:
        friend class TexturePages;
        void release();
        RefPtr<Texture2D> m_texture;
        std::shared_ptr<Page> m_page; // null: a texture of its own
        int m_shelf = 0;
        int m_x = 0, m_y = 0, m_w = 0, m_h = 0;
    };

    TexturePages(int pageWidth, int pageHeight) : m_pageWidth(pageWidth), m_pageHeight(pageHeight) {}

    // Copies a w × h premultiplied RGBA picture (top row first) into a page, or a texture of its
    // own when it is too big for one. An empty slot (with the texture's warning) when no texture
    // can be made.
    Slot place(int w, int h, const uint8_t* rgba);
    // Pages that still hold a picture.
    std::size_t pageCount();

  private:
    struct Shelf {
        int y, height;
        std::vector<std::pair<int, int>> free; // spans (x, width), in x order
        int used = 0;                          // pictures on it
    };
    struct Page {
        RefPtr<Texture2D> texture;
        std::vector<Shelf> shelves; // bottom-up in the order made; the last is the top one
        int top = 0;                // rows taken by shelves
        bool take(int w, int h, int& shelf, int& x, int& y, int pageWidth, int pageHeight);
        void give(int shelf, int x, int w);
    };

    int m_pageWidth, m_pageHeight;
    std::vector<std::weak_ptr<Page>> m_pages; // a page lives while a slot holds it
};

} // namespace engine
