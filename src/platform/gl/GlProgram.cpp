/*
 * Turns GLSL sources into a linked program in two steps. Start hands both stages and the link to
 * the driver without asking for a result; Finish then asks for each status, which may block, and
 * collects the first message that failed. Build runs one after the other. The GL names are kept as
 * 0 when nothing is held, so releasing twice is harmless.
 */
#include "platform/gl/GlProgram.h"

#include <GLES3/gl3.h>

#include <vector>

namespace sizeway {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length GL reports counts the terminating null and is 0 without a log. The vector is
    // zero-filled and holds at least one char, so an absent log reads as an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

GLuint Compile(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// True when `shader` compiled; else false with its message in `error`.
bool Compiled(GLuint shader, const char* stage, std::string& error) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    error = std::string(stage) + " shader: " + InfoLog(shader, false);
    return false;
}

}  // namespace

GlProgram::~GlProgram() {
    Release();
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    Start(vertexSource, fragmentSource);
    return Finish(error);
}

void GlProgram::Start(const char* vertexSource, const char* fragmentSource) {
    Release();
    vertex_ = Compile(GL_VERTEX_SHADER, vertexSource);
    fragment_ = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex_);
    glAttachShader(program_, fragment_);
    // Asked for even if a stage will turn out not to have compiled: checking here would wait for
    // the compiler.
    glLinkProgram(program_);
}

bool GlProgram::Finish(std::string& error) {
    // The first query waits for the compiler; the stages' own messages come before the link's.
    const bool compiled =
        Compiled(vertex_, "vertex", error) && Compiled(fragment_, "fragment", error);
    DeleteStages();
    if (!compiled) {
        Release();
        return false;
    }
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader program: " + InfoLog(program_, true);
        Release();
        return false;
    }
    return true;
}

void GlProgram::DeleteStages() {
    // A stage attached to a program is deleted with it; these are let go of now.
    if (vertex_) glDeleteShader(vertex_);
    if (fragment_) glDeleteShader(fragment_);
    vertex_ = fragment_ = 0;
}

void GlProgram::Release() {
    DeleteStages();
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

// Valid once Finish has returned true. GL ignores a glUniform call on location -1, so an unused
// uniform needs no special case.
int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(program_, name);
}

}  // namespace sizeway
