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
    int draw_calls = 0;  // all of them, the shadow map's included
    int triangles = 0;
    int shadow_draw_calls = 0;
    int instances = 0;  // meshes drawn in the 3D pass
    int casters = 0;    // meshes drawn into the shadow map
    int culled = 0;     // meshes outside the camera's view
    int particles = 0;
};

}  // namespace furrow
