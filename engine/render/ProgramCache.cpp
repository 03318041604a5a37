/*
 * Builds the two standard shader programs once, on first use of the cache, and keeps them with
 * added ones in a map by key. The map holds a reference to each program, while lookups hand out
 * plain pointers.
 */
#include "engine/render/ProgramCache.h"

namespace engine {
namespace {

// GLRenderer feeds a_position two floats; GL fills in z = 0 and w = 1, so the matrix's translation
// applies.
constexpr const char* kVertexShader = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Vertex colours arrive premultiplied, like the textures, so a plain product is right.
constexpr const char* kTexturedFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

constexpr const char* kColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

} // namespace

ProgramCache& ProgramCache::instance() {
    static ProgramCache cache;
    return cache;
}

ProgramCache::ProgramCache() : m_textured(new GLProgram()), m_color(new GLProgram()) {
    // RefPtr took a second reference from `new`; drop the constructor's own.
    m_textured->release();
    m_color->release();
    m_textured->init(kVertexShader, kTexturedFragment);
    m_color->init(kVertexShader, kColorFragment);
    // The standard programs are held twice. Replacing one of these keys through addProgram changes
    // what programForKey finds, but not defaultTextured or defaultColor.
    m_programs[kPositionTextureColor] = m_textured;
    m_programs[kPositionColor] = m_color;
}

GLProgram* ProgramCache::programForKey(const std::string& key) const {
    auto it = m_programs.find(key);
    return it == m_programs.end() ? nullptr : it->second.get();
}

GLProgram* ProgramCache::add(const std::string& key, const std::string& vertexFile,
                             const std::string& fragmentFile) {
    // The key alone decides: asking again with other file names returns the first program and
    // reads nothing.
    if (GLProgram* existing = programForKey(key)) return existing;
    GLProgram* program = GLProgram::createWithFiles(vertexFile, fragmentFile);
    if (!program) return nullptr;
    program->link();
    addProgram(key, program);
    return program;
}

void ProgramCache::addProgram(const std::string& key, GLProgram* program) {
    // Replacing a key drops the map's reference to the earlier program.
    m_programs[key] = program;
}

} // namespace engine
