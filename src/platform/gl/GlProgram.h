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
    /// Hands both stages and the link to the driver without waiting for the result, so that
    /// other work goes on while they compile (a browser compiles in another process).
    void Start(const char* vertexSource, const char* fragmentSource);
    /// Waits for what Start handed over; false with the compiler's message in `error` (the
    /// vertex stage's first, as Build tells it) and nothing kept when a stage or the link failed.
    bool Finish(std::string& error);
    /// Deletes the program (also done by the destructor).
    void Release();
    /// The location of uniform `name` (-1 when the program has none by that name).
    int Uniform(const char* name) const;
    unsigned Id() const { return program_; }

  private:
    void DeleteStages();

    unsigned program_ = 0;
    // The stages between Start and Finish, kept for their messages.
    unsigned vertex_ = 0;
    unsigned fragment_ = 0;
};

}  // namespace sizeway
