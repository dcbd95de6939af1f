/*
 * Compiles a vertex and a fragment body behind one shared version header and links them into the
 * single GL program that the object owns and deletes at its end. A GL context must be current for
 * building and for destroying a built program.
 */
#include "app/GlProgram.h"

#include <vector>

#include "engine/log/Log.h"

namespace app {
namespace {

GLuint compile(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // With no log there is still one zeroed byte, so info.data() is a terminated string.
        std::vector<char> info(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, info.data());
        engine::log(std::string("ERROR: shader does not compile: ") + info.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
}

bool GlProgram::build(bool gles, const char* vertexBody, const char* fragmentBody) {
    // GLSL wants the version ahead of any other code, so the bodies must not bring their own.
    const std::string header =
        gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    const GLuint vs = compile(GL_VERTEX_SHADER, header + vertexBody);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, header + fragmentBody);
    if (vs == 0 || fs == 0) {
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion here; GL frees it when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        engine::log("ERROR: shader program does not link");
        return false;
    }
    return true;
}

}  // namespace app
