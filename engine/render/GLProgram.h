#pragma once
// A GLSL ES 1.00 program. The engine binds a_position = 0, a_color = 1, a_texCoord = 2
// and feeds the uniform u_mvp (mat4) and the sampler u_texture (unit 0).
// Sources are kept, so the program can be built again after the context was lost;
// without GL (null renderer) it only keeps them. Main thread only.
#include "engine/base/Ref.h"
#include "engine/render/GpuResource.h"

#include <string>

namespace engine {

class GLProgram : public Ref, public GpuResource {
  public:
    enum Attribute : unsigned { kPosition = 0, kColor = 1, kTexCoord = 2 };

    // Autoreleased program from source texts; compiled on link() or first use.
    static GLProgram* createWithSources(std::string vertexSource, std::string fragmentSource);
    // Sources read through FileUtils; null with a warning naming the missing file.
    static GLProgram* createWithFiles(const std::string& vertexFile, const std::string& fragmentFile);
    GLProgram() = default;
    ~GLProgram() override;
    bool init(std::string vertexSource, std::string fragmentSource);

    // Compiles and links now; false with the compiler's log when that fails. Without GL, or while
    // the context is still starting: true (it is built at its first use).
    bool link();
    // Looks up u_mvp and u_texture and points the sampler at unit 0 (link() does this too).
    void updateUniforms();

    // Renderer side: makes the program current, building it first if needed. False when it cannot be built.
    bool useGL();
    // Sets u_mvp (column-major 4 × 4) on the current program.
    void setMvp(const float* matrix);
    // Renderer book-keeping: which projection the program last received.
    uint64_t mvpSerial = 0;

    unsigned glName() const { return m_program; }
    const std::string& vertexSource() const { return m_vertexSource; }
    const std::string& fragmentSource() const { return m_fragmentSource; }

    void releaseGL() override;
    void forgetGL() override;
    void restoreGL() override;

  private:
    bool build();
    std::string m_vertexSource, m_fragmentSource;
    unsigned m_program = 0;
    int m_mvpLocation = -1;
    bool m_failed = false; // a build failed in this context: don't retry every frame
};

} // namespace engine
