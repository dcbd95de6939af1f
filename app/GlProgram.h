#pragma once

#include <string>

#include <epoxy/gl.h>

namespace app {

/// A linked shader program from vertex and fragment bodies. The version line is chosen at
/// run time ("330 core" on desktop GL, "300 es" on GLES), so the bodies are written in the
/// subset both accept.
class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// Compiles and links; false (with a log line) on failure.
    [[nodiscard]] bool build(bool gles, const char* vertexBody, const char* fragmentBody);
    GLuint id() const { return program_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  private:
    GLuint program_ = 0;
};

}  // namespace app
