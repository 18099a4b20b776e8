/*
 * Compiles a vertex and a fragment shader and links them into one program. Both stages are
 * compiled before either result is judged, so errors in both reach the log in one go, and each
 * failure path deletes what was made so far.
 */
#include "backends/gles2/GlProgram.h"

#include "gv/Log.h"

namespace gv {
namespace {

GLuint compile(GLenum kind, const char* source, const char* who) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint done = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
    if (!done) {
        char message[512] = {};
        // One byte less than the zeroed buffer, so the text stays terminated.
        glGetShaderInfoLog(shader, sizeof message - 1, nullptr, message);
        log("%s: shader does not compile: %s", who, message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint GlProgram::build(const char* vertexSource, const char* fragmentSource, const char* who) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, who);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, who);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // While attached, a shader is only marked for deletion; it goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        log("%s: shader program does not link", who);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace gv
