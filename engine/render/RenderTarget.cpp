#include "engine/render/RenderTarget.h"

#include "engine/base/Log.h"

#include <GLES2/gl2.h>

#include <utility>

namespace engine {

RenderTarget* RenderTarget::create(int pixelWidth, int pixelHeight) {
    return makeAutoreleased<RenderTarget>(pixelWidth, pixelHeight);
}

bool RenderTarget::init(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        ENGINE_LOGW("render target of %d x %d pixels refused: empty", pixelWidth, pixelHeight);
        return false;
    }
    Texture2D* texture = Texture2D::createBlank(pixelWidth, pixelHeight);
    if (!texture) return false;
    m_texture = texture;
    return true;
}

RenderTarget::~RenderTarget() {
    releaseGL();
}

void RenderTarget::bindGL() {
    if (m_framebuffer != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        return;
    }
    GLuint texture = m_texture->bindGL();
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ENGINE_LOGW("render target of %d x %d pixels is incomplete (status 0x%x)", pixelsWide(), pixelsHigh(),
                    status);
}

std::vector<uint8_t> RenderTarget::readPixelsGL() {
    if (m_framebuffer == 0 && m_texture->holdsPixels()) return m_texture->pixels();
    // Nothing drawn on a GPU yet reads as the transparent picture it starts as.
    std::vector<uint8_t> pixels(size_t(pixelsWide()) * size_t(pixelsHigh()) * 4, 0);
    if (m_framebuffer == 0) return pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Targets are drawn upside down in GL terms, so GL's first row is the picture's top row.
    glReadPixels(0, 0, pixelsWide(), pixelsHigh(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void RenderTarget::copyBackGL() {
    if (!m_preserve || m_framebuffer == 0) return;
    m_texture->updatePixels(readPixelsGL());
    // The GPU already holds these pixels; only a new context needs them uploaded.
    m_texture->markUploaded();
}

void RenderTarget::releaseGL() {
    if (m_framebuffer != 0) glDeleteFramebuffers(1, &m_framebuffer);
    m_framebuffer = 0;
}

void RenderTarget::forgetGL() {
    m_restore = m_framebuffer != 0;
    m_framebuffer = 0;
}

void RenderTarget::restoreGL() {
    // One that had let its memory go is made when it is next drawn into, not now.
    if (!std::exchange(m_restore, false)) return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    bindGL();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

} // namespace engine
