#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/render/ContentScale.h"
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace engine {
namespace {
size_t residentTotal = 0;

bool allOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

// GL leaves a texture made without pixels undefined; a target's starts transparent. The
// framebuffer, scissor and clear colour the renderer set stay as they were.
void clearOnGpu(GLuint texture) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLfloat colour[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &framebuffer);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}
} // namespace

Texture2D* Texture2D::create(int width, int height, std::vector<uint8_t> pixels) {
    return makeAutoreleased<Texture2D>(width, height, std::move(pixels));
}

bool Texture2D::acceptsSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        ENGINE_LOGW("texture of %d x %d pixels refused: empty", width, height);
        return false;
    }
    // Asking a renderer whose context still starts would wait for it: asked at the upload then.
    if (Renderer::pending()) {
        m_limitUnchecked = true;
        return true;
    }
    int limit = Renderer::instance().maxTextureSize();
    if (width > limit || height > limit) {
        ENGINE_LOGW("texture of %d x %d pixels refused: the GPU takes at most %d", width, height, limit);
        return false;
    }
    return true;
}

bool Texture2D::init(int width, int height, std::vector<uint8_t> pixels) {
    if (width > 0 && height > 0 && pixels.size() != size_t(width) * size_t(height) * 4) {
        ENGINE_LOGW("texture of %d x %d pixels refused: %zu bytes given", width, height, pixels.size());
        return false;
    }
    if (!acceptsSize(width, height)) return false;
    m_width = width;
    m_height = height;
    m_pixels = std::move(pixels);
    m_opaque = allOpaque(m_pixels);
    return true;
}

Texture2D* Texture2D::createDeferred(int width, int height, PixelSource source) {
    auto* texture = new Texture2D();
    if (!texture->initDeferred(width, height, std::move(source))) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createBlank(int width, int height) {
    return makeAutoreleased<Texture2D>(width, height);
}

bool Texture2D::init(int width, int height) {
    if (!acceptsSize(width, height)) return false;
    m_width = width;
    m_height = height;
    return true;
}

bool Texture2D::initDeferred(int width, int height, PixelSource source) {
    if (!source || !acceptsSize(width, height)) return false;
    m_width = width;
    m_height = height;
    m_source = std::move(source);
    return true;
}

void Texture2D::ensurePixels() const {
    if (!m_pixels.empty() || !m_source) return;
    const size_t bytes = size_t(m_width) * size_t(m_height) * 4;
    auto pixels = m_source();
    if (!pixels || pixels->size() != bytes) {
        // The file changed or broke since its size was read: see-through beats a crash.
        ENGINE_LOGW("texture of %d x %d pixels: its picture cannot be read (again); it shows nothing",
                    m_width, m_height);
        pixels.emplace(bytes, uint8_t(0));
        // Not what was read before: what was worked out from those pixels must be redone.
        ++m_pixelsVersion;
    }
    // Read again from the same source, the pixels are the same: what was made from them stands.
    m_pixels = std::move(*pixels);
    m_opaque = allOpaque(m_pixels);
}

bool Texture2D::isOpaque() const {
    ensurePixels();
    return m_opaque;
}

const std::vector<uint8_t>& Texture2D::pixels() const {
    ensurePixels();
    return m_pixels;
}

bool Texture2D::releasePixels() {
    if (!m_source) return false;
    releaseGL();
    std::vector<uint8_t>().swap(m_pixels);
    return true;
}

Texture2D::~Texture2D() {
    releaseGL();
}

Size Texture2D::contentSize() const {
    float scale = contentScaleFactor();
    return {m_width / scale, m_height / scale};
}

void Texture2D::updatePixels(std::vector<uint8_t> pixels) {
    if (pixels.size() != size_t(m_width) * size_t(m_height) * 4) {
        ENGINE_LOGW("texture update refused: %zu bytes for %d x %d pixels", pixels.size(), m_width, m_height);
        return;
    }
    m_pixels = std::move(pixels);
    m_source = nullptr;
    m_opaque = allOpaque(m_pixels);
    ++m_pixelsVersion;
    m_dirty = true;
}

void Texture2D::updateRegion(int x, int y, int w, int h, const uint8_t* rgba) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > m_width || y + h > m_height) {
        ENGINE_LOGW("texture update refused: %d x %d at (%d, %d) is not inside %d x %d", w, h, x, y, m_width,
                    m_height);
        return;
    }
    // Edited pixels are the texture's own: they cannot be read again from a source.
    ensurePixels();
    m_source = nullptr;
    // A blank one keeps none: the block goes into a transparent copy, its rows alone go up.
    if (m_pixels.empty()) m_pixels.assign(size_t(m_width) * size_t(m_height) * 4, 0);
    for (int row = 0; row < h; ++row) {
        const uint8_t* from = rgba + size_t(row) * size_t(w) * 4;
        uint8_t* to = m_pixels.data() + (size_t(y + row) * size_t(m_width) + size_t(x)) * 4;
        std::copy_n(from, size_t(w) * 4, to);
        for (int i = 3; m_opaque && i < w * 4; i += 4)
            m_opaque = from[i] == 255;
    }
    ++m_pixelsVersion;
    // A few are enough: what looks them up checks each frame.
    constexpr std::size_t kEditsKept = 32;
    if (m_edits.size() == kEditsKept) m_edits.erase(m_edits.begin());
    m_edits.push_back({contentVersion(), Rect{float(x), float(y), float(w), float(h)}});
    if (m_dirtyTop == m_dirtyBottom) m_dirtyTop = y, m_dirtyBottom = y + h;
    m_dirtyTop = std::min(m_dirtyTop, y), m_dirtyBottom = std::max(m_dirtyBottom, y + h);
}

bool Texture2D::changedOnlyOutside(unsigned since, const Rect& texels) const {
    const unsigned now = contentVersion();
    if (now == since) return true;
    // Each change since is an edit, one version apiece, none of them over `texels`.
    unsigned edits = 0;
    for (const Edit& e : m_edits) {
        if (e.version <= since) continue;
        const Rect& b = e.block;
        // Blocks that only touch share no pixel.
        if (b.maxX() > texels.minX() && texels.maxX() > b.minX() && b.maxY() > texels.minY() &&
            texels.maxY() > b.minY())
            return false;
        ++edits;
    }
    return now > since && now - since == edits;
}

void Texture2D::upload() {
    if (m_limitUnchecked) m_refused = !acceptsSize(m_width, m_height);
    m_limitUnchecked = false;
    if (m_refused) {
        // Too big for this GPU: nothing of it is drawn.
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    ensurePixels();
    if (m_name == 0) glGenTextures(1, &m_name);
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A blank texture is made on the GPU alone: no zeros go up from memory.
    const bool blank = m_pixels.empty();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 blank ? nullptr : m_pixels.data());
    if (blank) clearOnGpu(m_name);
    const size_t bytes = size_t(m_width) * size_t(m_height) * 4;
    residentTotal += bytes - m_residentBytes;
    m_residentBytes = bytes;
    // GL ES 2 only repeats power-of-two textures; sprites never need it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_appliedFilter = -1;
    m_dirty = false;
    m_dirtyTop = m_dirtyBottom = 0;
}

unsigned Texture2D::bindGL() {
    if (m_name == 0 || m_dirty) {
        upload();
        if (m_refused) return 0;
    } else {
        glBindTexture(GL_TEXTURE_2D, m_name);
        if (m_dirtyTop < m_dirtyBottom) {
            // Whole rows: GL ES 2 cannot upload part of a row from a wider buffer.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, m_dirtyTop, m_width, m_dirtyBottom - m_dirtyTop, GL_RGBA,
                            GL_UNSIGNED_BYTE, m_pixels.data() + size_t(m_dirtyTop) * size_t(m_width) * 4);
            m_dirtyTop = m_dirtyBottom = 0;
        }
    }
    if (m_appliedFilter != int(m_filter)) {
        GLint f = m_filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        m_appliedFilter = int(m_filter);
    }
    return m_name;
}

size_t Texture2D::residentBytes() {
    return residentTotal;
}

void Texture2D::releaseGL() {
    if (m_name != 0) glDeleteTextures(1, &m_name);
    forgetName();
}

void Texture2D::forgetGL() {
    forgetName();
}

void Texture2D::forgetName() {
    residentTotal -= m_residentBytes;
    m_residentBytes = 0;
    m_name = 0;
    m_dirty = true;
}

void Texture2D::restoreGL() {
    // What was never needed (or was let go) stays unread until it is drawn.
    if (holdsPixels()) bindGL();
}

void Texture2D::restored() {
    if (m_onReload) m_onReload(*this);
}

} // namespace engine
