#pragma once
// A picture in GPU memory: premultiplied RGBA8, row 0 at the top (v = 0).
// It keeps its pixels so it can be uploaded again after the GL context was lost (a render
// target's keeps none until one is read back), and it works without GL at all (null renderer):
// size known, no GL object.
// Main thread only.
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/GpuResource.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

enum class TextureFilter { Linear, Nearest };

class Texture2D : public Ref, public GpuResource {
  public:
    // Autoreleased texture of premultiplied RGBA8 pixels (width × height × 4 bytes, top row first).
    // Null with a warning when the size is empty, the byte count is wrong or the size exceeds
    // the renderer's limit (made while the context still starts: refused, with the warning, at
    // its first upload, drawing nothing).
    static Texture2D* create(int width, int height, std::vector<uint8_t> pixels);
    // Reads the pixels again (a picture file): width × height × 4 bytes, nullopt when it cannot.
    using PixelSource = std::function<std::optional<std::vector<uint8_t>>()>;
    // Autoreleased texture whose pixels are read from `source` only when first needed (drawn,
    // read, or asked whether it is opaque), so a picture nothing draws costs no decoding; it can
    // let them go again (releasePixels). Null with a warning as `create`.
    static Texture2D* createDeferred(int width, int height, PixelSource source);
    // Autoreleased texture drawn into on the GPU only (a render target's): transparent when it
    // is made on the GPU (again, after a lost context), with no pixels kept in memory until some
    // are read back. Null with a warning as `create`.
    static Texture2D* createBlank(int width, int height);
    Texture2D() = default;
    ~Texture2D() override;
    bool init(int width, int height, std::vector<uint8_t> pixels);
    bool initDeferred(int width, int height, PixelSource source);
    bool init(int width, int height); // blank

    int pixelsWide() const { return m_width; }
    int pixelsHigh() const { return m_height; }
    Size contentSizeInPixels() const { return {float(m_width), float(m_height)}; }
    // Size in design units: pixels divided by the content scale factor.
    Size contentSize() const;
    bool hasPremultipliedAlpha() const { return true; }
    // Every pixel's alpha is 255, so it can be drawn without blending and hides what is under it.
    bool isOpaque() const;

    // Empty for a blank texture that kept none: what it shows lives on the GPU only.
    const std::vector<uint8_t>& pixels() const;
    // The pixels are in memory now (a deferred texture's only once something needed them).
    bool holdsPixels() const { return !m_pixels.empty(); }
    // Lets the pixels and the GL object go when the source can read them again; they come back
    // on next use. False (nothing done) for a texture made from pixels alone.
    bool releasePixels();
    // Goes up each time the kept pixels are replaced, so what was read from them can be redone.
    unsigned pixelsVersion() const { return m_pixelsVersion; }
    // Goes up with the kept pixels and each time something is drawn into the texture on the GPU,
    // so a picture made from it knows when to be made again.
    unsigned contentVersion() const { return m_pixelsVersion + m_drawnVersion; }
    // Something was drawn into this texture as a render target.
    void noteDrawnInto() { ++m_drawnVersion; }
    // Whether every change since content version `since` was a block of updateRegion outside
    // `texels` (pixels from the top left): a shared page whose other blocks were written.
    bool changedOnlyOutside(unsigned since, const Rect& texels) const;
    // Replaces the kept pixels (same size) and re-uploads them on next use; from then on they
    // are the texture's own (no longer read from a source).
    void updatePixels(std::vector<uint8_t> pixels);
    // Replaces the w × h block at (x, y) (pixels from the top-left, `rgba` top row first); only
    // the rows it spans go up again. A block that does not lie inside is refused with a warning.
    void updateRegion(int x, int y, int w, int h, const uint8_t* rgba);

    // Linear is smooth when scaled; nearest keeps pixel edges. Linear by default.
    void setFilter(TextureFilter filter) { m_filter = filter; }
    void setAntiAliasTexParameters() { setFilter(TextureFilter::Linear); }
    void setAliasTexParameters() { setFilter(TextureFilter::Nearest); }
    TextureFilter filter() const { return m_filter; }

    // Called once every GL object was re-created from its pixels following a lost context
    // (a render texture repaints itself here when it does not preserve its pixels).
    void setReloadCallback(std::function<void(Texture2D&)> callback) { m_onReload = std::move(callback); }

    // Renderer side: uploads when needed, applies the filter and leaves the texture bound
    // to unit 0. Returns the GL name. Needs a current context.
    unsigned bindGL();
    // The GL name, 0 while not uploaded (always 0 under the null renderer).
    unsigned glName() const { return m_name; }
    // Renderer side: the kept pixels equal what the GPU holds (read back from a render target).
    void markUploaded() { m_dirty = m_name == 0; }

    // Bytes of every texture uploaded to the GPU now (render targets' included).
    static size_t residentBytes();

    void releaseGL() override;
    void forgetGL() override;
    void restoreGL() override;
    void restored() override;

  private:
    bool acceptsSize(int width, int height);
    void ensurePixels() const;
    void upload();
    int m_width = 0, m_height = 0;
    mutable std::vector<uint8_t> m_pixels;
    PixelSource m_source;
    TextureFilter m_filter = TextureFilter::Linear;
    std::function<void(Texture2D&)> m_onReload;
    void forgetName();
    unsigned m_name = 0;
    size_t m_residentBytes = 0;            // counted in residentBytes() while uploaded
    bool m_dirty = true;                   // pixels changed since the upload
    bool m_limitUnchecked = false;         // made before the GPU's limit was known
    bool m_refused = false;                // over the GPU's limit: never uploaded
    int m_dirtyTop = 0, m_dirtyBottom = 0; // rows replaced since the upload, when not all of it
    mutable bool m_opaque = false;
    mutable unsigned m_pixelsVersion = 0;
    unsigned m_drawnVersion = 0;
    // The last blocks updateRegion wrote, each with the content version it made.
    struct Edit {
        unsigned version;
        Rect block;
    };
    std::vector<Edit> m_edits;
    int m_appliedFilter = -1; // filter last given to GL
};

} // namespace engine
