/*
 * Draws batched vertex lists with OpenGL ES 2.0 into the window or into off-screen targets.
 * beginTarget and endTarget keep a stack of targets, and bindTarget turns its top into the
 * framebuffer, size and vertical direction that draw and applyClip work from. draw uploads a
 * list's vertices, picks or uploads its indices, then walks the batches, changing program, texture
 * and blend state only where they differ from what is set. Statistics add up across targets until
 * the screen is begun again. After a lost context, reloadAfterContextLoss rebuilds the renderer's
 * buffers and fixed state before the other resources.
 */
#include "engine/render/GLRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// Column-major orthographic map of (0,0)-(w,h) onto clip space; `flip` turns y over.
std::array<float, 16> orthographic(Size design, bool flip) {
    // x = 0 lands at -1 and x = width at 2 - 1 = 1. With flip, y = 0 lands at +1 and y = height at
    // -1, which puts the picture's top in GL's row 0.
    float sx = 2.f / design.width, sy = (flip ? -2.f : 2.f) / design.height;
    return {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, -1, 0, -1, flip ? 1.f : -1.f, 0, 1};
}

// Quads that 16-bit indices can reach.
constexpr size_t kQuads16 = 0x10000 / 4;

// Uploads the index pattern of `quads` quads into the bound element buffer.
template <class Index> void uploadQuadPattern(size_t quads) {
    std::vector<Index> indices(quads * 6);
    // Quad i owns vertices 4i to 4i + 3 and six indices: entry 8 belongs to quad 1 and gives 4 +
    // kQuadCorners[2].
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = Index(i / 6 * 4 + kQuadCorners[i % 6]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(Index)), indices.data(),
                 GL_STATIC_DRAW);
}

} // namespace

GLRenderer::GLRenderer(int screenWidth, int screenHeight, ScreenKind screen)
    : m_screenWidth(screenWidth), m_screenHeight(screenHeight), m_screenKind(screen) {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    m_hasUintIndices = extensions && std::strstr(extensions, "GL_OES_element_index_uint");
    setUpContext();
    setScreenSize(screenWidth, screenHeight);
}

GLRenderer::~GLRenderer() {
    m_offscreen.reset();
    // Other resources may outlive the renderer. Releasing their names while the context is still
    // current leaves a later RenderTarget destructor with name 0 and no GL call to make.
    GpuResource::releaseAll();
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteBuffers(1, &m_quadIndices16);
    glDeleteBuffers(1, &m_quadIndices32);
}

// Runs for the first context and again for a new one after a loss. Old buffer names are
// overwritten, not deleted, since they died with their context.
void GLRenderer::setUpContext() {
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glGenBuffers(1, &m_quadIndices16);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndices16);
    uploadQuadPattern<uint16_t>(kQuads16);
    // Zero name and capacity make bindQuadIndices create and fill this buffer when a list beyond
    // 16-bit reach next comes.
    m_quadIndices32 = 0;
    m_quads32Capacity = 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
}

void GLRenderer::setScreenSize(int width, int height) {
    m_screenWidth = width;
    m_screenHeight = height;
    if (m_screenKind != ScreenKind::Offscreen) return;
    m_offscreen = RenderTarget::create(width, height);
    // Redrawn every frame; a screenshot reads it straight from GL.
    if (m_offscreen) m_offscreen->setPreserveContents(false);
}

size_t GLRenderer::screenTextureBytes() const {
    if (!m_offscreen || m_offscreen->texture()->glName() == 0) return 0;
    return size_t(m_offscreen->pixelsWide()) * size_t(m_offscreen->pixelsHigh()) * 4;
}

// Null stands for the screen: the off-screen target when there is one, else framebuffer 0. The
// recorded height and flip must match what is bound, because draw and applyClip compute y from
// them.
void GLRenderer::bindTarget(RenderTarget* target) {
    RenderTarget* fbo = target ? target : m_offscreen.get();
    if (fbo) {
        fbo->bindGL();
        m_targetWidth = fbo->pixelsWide();
        m_targetHeight = fbo->pixelsHigh();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_targetWidth = m_screenWidth;
        m_targetHeight = m_screenHeight;
    }
    m_targetFlipped = fbo != nullptr;
}

void GLRenderer::beginTarget(RenderTarget* target, Color4F clear, bool doClear) {
    if (!target) m_stats = {};
    m_targets.push_back(target);
    bindTarget(target);
    if (!doClear) return;
    // glClear obeys the scissor box, so a clip left on would keep part of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    // Colours are premultiplied throughout, so red 1 at alpha 0.5 clears to 0.5, 0, 0, 0.5.
    glClearColor(clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLRenderer::copyTarget(RenderTarget* from) {
    RenderTarget* to = m_targets.empty() ? nullptr : m_targets.back();
    if (!from || !to || from == to || from->pixelsWide() != to->pixelsWide() ||
        from->pixelsHigh() != to->pixelsHigh()) {
        ENGINE_LOGW("copyTarget: no render target of the same size to copy into; ignored");
        return;
    }
    // Both are drawn with row 0 at the top, so GL's rows line up as they are.
    from->bindGL();
    glBindTexture(GL_TEXTURE_2D, to->texture()->bindGL());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, from->pixelsWide(), from->pixelsHigh());
    // The copy leaves from's framebuffer bound; without this, later draws would land in it.
    bindTarget(to);
    m_stats.copiedPixels += double(from->pixelsWide()) * from->pixelsHigh();
}

void GLRenderer::endTarget() {
    if (m_targets.empty()) {
        ENGINE_LOGW("endTarget without beginTarget ignored");
        return;
    }
    RenderTarget* finished = m_targets.back();
    m_targets.pop_back();
    if (finished) finished->copyBackGL();
    // copyBackGL may leave the finished framebuffer bound, so the outer target is bound after it.
    if (!m_targets.empty()) bindTarget(m_targets.back());
}

void GLRenderer::finish() {
    glFinish();
}

void GLRenderer::applyClip(bool enabled, const Rect& rect) {
    if (!enabled) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // rect counts from the bottom, but a flipped target has its top at row 0: in a target 100
    // high, a rect from 10 to 30 starts at row 100 - 30 = 70.
    float y = m_targetFlipped ? m_targetHeight - rect.maxY() : rect.minY();
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(std::lround(rect.minX())), GLint(std::lround(y)), GLsizei(std::lround(rect.size.width)),
              GLsizei(std::lround(rect.size.height)));
}

bool GLRenderer::hasWideIndices(const DrawList& list) {
    if (m_hasUintIndices) return true;
    if (!std::exchange(m_warnedTooManyVertices, true))
        ENGINE_LOGW("draw list of %zu vertices needs 32-bit indices, which this GPU lacks; not drawn",
                    list.vertices().size());
    return false;
}

bool GLRenderer::bindQuadIndices(const DrawList& list, uint32_t& indexType, uint32_t& indexSize) {
    if (list.quadCount() <= kQuads16) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndices16);
        indexType = GL_UNSIGNED_SHORT;
        indexSize = 2;
        return true;
    }
    if (!hasWideIndices(list)) return false;
    if (m_quadIndices32 == 0) glGenBuffers(1, &m_quadIndices32);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndices32);
    if (list.quadCount() > m_quads32Capacity) {
        // Growth at least doubles: 20000 quads set the capacity to 20000, 25000 raise it to 40000,
        // and 30000 then reuse the buffer.
        m_quads32Capacity = std::max(list.quadCount(), m_quads32Capacity * 2);
        uploadQuadPattern<uint32_t>(m_quads32Capacity);
    }
    indexType = GL_UNSIGNED_INT;
    indexSize = 4;
    return true;
}

// On false the list can't be drawn and the out values are not set. On success the matching element
// buffer is left bound for glDrawElements.
bool GLRenderer::uploadIndices(const DrawList& list, uint32_t& indexType, uint32_t& indexSize) {
    if (list.quadsOnly()) return bindQuadIndices(list, indexType, indexSize);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    const auto& indices = list.indices();
    // The limit is on vertices, not indices: 65536 vertices have 65535 as their highest index,
    // which still fits.
    if (list.vertices().size() <= 0x10000) {
        // 16-bit indices work on every GL ES 2 device and halve the upload.
        m_shortIndices.resize(indices.size());
        for (size_t i = 0; i < indices.size(); ++i)
            m_shortIndices[i] = uint16_t(indices[i]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_shortIndices.size() * 2), m_shortIndices.data(),
                     GL_STREAM_DRAW);
        indexType = GL_UNSIGNED_SHORT;
        indexSize = 2;
        return true;
    }
    if (!hasWideIndices(list)) return false;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STREAM_DRAW);
    indexType = GL_UNSIGNED_INT;
    indexSize = 4;
    return true;
}

void GLRenderer::draw(const DrawList& list, const Projection& projection) {
    if (list.batches().empty() || projection.designSize.width <= 0 || projection.designSize.height <= 0)
        return;
    if (m_targets.empty()) bindTarget(nullptr); // a draw outside begin/end goes to the screen

    const Rect& vp = projection.viewportPixels;
    float vy = m_targetFlipped ? m_targetHeight - vp.maxY() : vp.minY();
    glViewport(GLint(std::lround(vp.minX())), GLint(std::lround(vy)), GLsizei(std::lround(vp.size.width)),
               GLsizei(std::lround(vp.size.height)));
    auto mvp = orthographic(projection.designSize, m_targetFlipped);
    // A new serial for each draw makes a program take this draw's matrix once, however often the
    // batches switch back to it.
    ++m_projectionSerial;

    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices().size() * sizeof(Vertex)), list.vertices().data(),
                 GL_STREAM_DRAW);
    uint32_t indexType = 0, indexSize = 0;
    // Returning here leaves the list out of the quad, vertex and draw call totals as well.
    if (!uploadIndices(list, indexType, indexSize)) return;

    glEnableVertexAttribArray(GLProgram::kPosition);
    glEnableVertexAttribArray(GLProgram::kColor);
    glEnableVertexAttribArray(GLProgram::kTexCoord);
    glVertexAttribPointer(GLProgram::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(GLProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(GLProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));

    auto& programs = ProgramCache::instance();
    const auto& clips = list.clips();
    size_t nextClip = 0;
    GLProgram* usedProgram = nullptr;
    Texture2D* boundTexture = nullptr;
    BlendFunc blend{0, 0}; // matches no real batch, so the first one sets it
    glDisable(GL_SCISSOR_TEST);

    const auto& batches = list.batches();
    for (size_t i = 0; i < batches.size(); ++i) {
        // Clips run before the empty-batch check, so those of a skipped batch still take effect
        // for the batches after it. When several come before one batch, the last one wins.
        for (; nextClip < clips.size() && clips[nextClip].beforeBatch <= i; ++nextClip)
            applyClip(clips[nextClip].enabled, clips[nextClip].windowRect);
        const DrawBatch& batch = batches[i];
        if (batch.indexCount == 0) continue;

        GLProgram* program = batch.program   ? batch.program
                             : batch.texture ? programs.defaultTextured()
                                             : programs.defaultColor();
        if (program != usedProgram) {
            // A custom program that does not build falls back to the standard one.
            if (!program->useGL() && (program = programs.defaultTextured(), !program->useGL())) continue;
            usedProgram = program;
            if (program->mvpSerial != m_projectionSerial) {
                program->setMvp(mvp.data());
                program->mvpSerial = m_projectionSerial;
            }
        }
        if (batch.texture && batch.texture != boundTexture) {
            batch.texture->bindGL();
            boundTexture = batch.texture;
        }
        if (!(batch.blend == blend)) {
            // Opaque pictures skip the read of what is under them.
            if (batch.blend == BlendFunc::disabled()) {
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
                glBlendFunc(batch.blend.src, batch.blend.dst);
            }
            blend = batch.blend;
        }
        // With an element buffer bound, the last argument is a byte offset: firstIndex 6 gives 12
        // for 16-bit indices and 24 for 32-bit ones.
        glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), indexType,
                       reinterpret_cast<void*>(uintptr_t(batch.firstIndex) * indexSize));
        ++m_stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    m_stats.quads += uint32_t(list.quadCount());
    m_stats.vertices += uint32_t(list.vertices().size());
    countCoverage(list, projection, m_stats);
}

std::vector<uint8_t> GLRenderer::readPixels(int& width, int& height) {
    width = m_screenWidth;
    height = m_screenHeight;
    std::vector<uint8_t> pixels;
    if (m_offscreen) {
        pixels = m_offscreen->readPixelsGL();
    } else {
        pixels.resize(size_t(width) * size_t(height) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL reads bottom-up; the picture's top row goes first.
        size_t stride = size_t(width) * 4;
        std::vector<uint8_t> row(stride);
        // Swaps rows from the ends inward: at height 5, rows 0 and 4, then 1 and 3, while row 2
        // stays.
        for (int y = 0; y < height / 2; ++y) {
            uint8_t* a = pixels.data() + size_t(y) * stride;
            uint8_t* b = pixels.data() + size_t(height - 1 - y) * stride;
            std::memcpy(row.data(), a, stride);
            std::memcpy(a, b, stride);
            std::memcpy(b, row.data(), stride);
        }
    }
    // Both ways of reading can change the framebuffer binding, so the target in progress is bound
    // again.
    if (!m_targets.empty()) bindTarget(m_targets.back());
    return pixels;
}

// The order matters: dead names are dropped before new ones are generated, and the renderer's own
// buffers and state exist before the restored hooks, which may draw. The target in progress is
// bound last, because a new context starts on framebuffer 0.
void GLRenderer::reloadAfterContextLoss() {
    GpuResource::forgetAll();
    setUpContext();
    GpuResource::forEach([](GpuResource& r) { r.restoreGL(); });
    GpuResource::forEach([](GpuResource& r) { r.restored(); });
    if (!m_targets.empty()) bindTarget(m_targets.back());
}

} // namespace engine
