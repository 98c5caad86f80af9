#pragma once

// A linked GLSL ES program and the locations of its uniforms. Needs a current GL context.

#include <string>

namespace sizeway {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links the two stages; false with the compiler's message in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    /// Deletes the program (also done by the destructor).
    void Release();
    /// The location of uniform `name` (-1 when the program has none by that name).
    int Uniform(const char* name) const;
    unsigned Id() const { return program_; }

  private:
    unsigned program_ = 0;
};

}  // namespace sizeway
