/*
 * Turns a pair of shader sources into a GL program, as late as the first use. The sources stay in
 * the object, so link(), useGL() and restoreGL() can all go through the same build(), which needs
 * a current context. A failed build is remembered in m_failed, and useGL() then returns false
 * without compiling again until releaseGL() or forgetGL() clears the flag. setMvp() writes to
 * whichever program is current, so useGL() has to come first.
 */
#include "engine/render/GLProgram.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/services/FileUtils.h"

#include <GLES2/gl2.h>

#include <vector>

namespace engine {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so an empty log still reads as a terminated string.
    std::vector<char> text(size_t(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, which GL never gives out as a shader name, so callers can test the result
// directly.
GLuint compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        ENGINE_LOGW("%s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
                    infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLProgram* GLProgram::createWithSources(std::string vertexSource, std::string fragmentSource) {
    return makeAutoreleased<GLProgram>(std::move(vertexSource), std::move(fragmentSource));
}

GLProgram* GLProgram::createWithFiles(const std::string& vertexFile, const std::string& fragmentFile) {
    auto& files = FileUtils::instance();
    auto vertex = files.getStringFromFile(vertexFile);
    if (!vertex) {
        ENGINE_LOGW("shader file missing: %s", vertexFile.c_str());
        return nullptr;
    }
    auto fragment = files.getStringFromFile(fragmentFile);
    if (!fragment) {
        ENGINE_LOGW("shader file missing: %s", fragmentFile.c_str());
        return nullptr;
    }
    return createWithSources(std::move(*vertex), std::move(*fragment));
}

bool GLProgram::init(std::string vertexSource, std::string fragmentSource) {
    m_vertexSource = std::move(vertexSource);
    m_fragmentSource = std::move(fragmentSource);
    return true;
}

GLProgram::~GLProgram() {
    releaseGL();
}

bool GLProgram::build() {
    GLuint vs = compile(GL_VERTEX_SHADER, m_vertexSource);
    // Skipped when the vertex shader failed, so fs == 0 stands for either failure.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, m_fragmentSource) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        m_failed = true;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect only at link time, so these calls must come before
    // glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        ENGINE_LOGW("shader program does not link: %s", infoLog(program, true).c_str());
        glDeleteProgram(program);
        m_failed = true;
        return false;
    }
    m_program = program;
    // A newly linked program has zeroed uniforms, so no earlier projection counts as received.
    mvpSerial = 0;
    updateUniforms();
    return true;
}

bool GLProgram::link() {
    // While the context starts (or without GL) the program is built at its first use.
    if (Renderer::pending() || !Renderer::instance().hasGL()) return true;
    // Also clears m_failed, so an explicit link() tries again after a failed build.
    releaseGL();
    return build();
}

void GLProgram::updateUniforms() {
    if (m_program == 0) return;
    m_mvpLocation = glGetUniformLocation(m_program, "u_mvp");
    GLint sampler = glGetUniformLocation(m_program, "u_texture");
    // glUniform1i acts on the current program, so this one is made current and stays so.
    glUseProgram(m_program);
    if (sampler >= 0) glUniform1i(sampler, 0);
}

bool GLProgram::useGL() {
    if (m_program == 0 && (m_failed || !build())) return false;
    glUseProgram(m_program);
    return true;
}

void GLProgram::setMvp(const float* matrix) {
    // The location is -1 before a build, or when the linked shaders don't use u_mvp.
    if (m_mvpLocation >= 0) glUniformMatrix4fv(m_mvpLocation, 1, GL_FALSE, matrix);
}

void GLProgram::releaseGL() {
    if (m_program != 0) glDeleteProgram(m_program);
    forgetGL();
}

// Drops the name without a GL call, as a lost context has already taken its objects with it.
void GLProgram::forgetGL() {
    m_program = 0;
    m_mvpLocation = -1;
    m_failed = false;
    mvpSerial = 0;
}

void GLProgram::restoreGL() {
    // build() overwrites m_program without deleting it, so forgetGL() must have run before.
    if (!build()) ENGINE_LOGW("shader program could not be rebuilt after the context was lost");
}

} // namespace engine
