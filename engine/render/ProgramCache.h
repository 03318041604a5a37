#pragma once
// Programs by key: the built-in textured and colour-only programs plus any the
// game adds from shader files. Main thread only.
#include "engine/base/Ref.h"
#include "engine/render/GLProgram.h"

#include <map>
#include <string>

namespace engine {

class ProgramCache {
  public:
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
    static constexpr const char* kPositionColor = "ShaderPositionColor";

    static ProgramCache& instance();

    // The program under `key`, or null.
    GLProgram* programForKey(const std::string& key) const;
    // Builds a program from two shader files (through FileUtils), keeps it under `key` and
    // returns it; an existing key is returned as it is. Null with a warning when a file is missing.
    GLProgram* add(const std::string& key, const std::string& vertexFile, const std::string& fragmentFile);
    void addProgram(const std::string& key, GLProgram* program);

    GLProgram* defaultTextured() const { return m_textured.get(); }
    GLProgram* defaultColor() const { return m_color.get(); }

  private:
    ProgramCache();
    RefPtr<GLProgram> m_textured, m_color;
    std::map<std::string, RefPtr<GLProgram>> m_programs;
};

} // namespace engine
