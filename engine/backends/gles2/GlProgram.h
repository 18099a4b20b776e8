#pragma once
#include <GLES2/gl2.h>

namespace gv {

// A GL ES 2 shader program made from the sources of its two stages, for every drawer that
// needs one (the renderer).
class GlProgram {
public:
    // The linked program, or 0 with one log line starting with `who` when a stage does not
    // compile or the program does not link.
    static GLuint build(const char* vertexSource, const char* fragmentSource, const char* who);
};

}  // namespace gv
