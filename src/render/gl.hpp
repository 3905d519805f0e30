#pragma once
// OpenGL ES 3.0, the API phones have, and the few helpers the render passes share.

#include <GLES3/gl3.h>

#include <string>

namespace furrow {

/// Compiles and links a program from GLSL ES 3.00 sources; raises std::runtime_error with the
/// driver's log when either fails.
GLuint make_program(const char* vertex_source, const char* fragment_source);

/// What one drawn frame cost.
struct RenderStats {
    int draw_calls = 0;
    int triangles = 0;
};

}  // namespace furrow
