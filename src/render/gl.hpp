#pragma once
// OpenGL ES 3.0, the API phones have, and the few helpers the render passes share.

#include <GLES3/gl3.h>

#include <string>

namespace furrow {

/// Compiles and links a program from GLSL ES 3.00 sources; raises std::runtime_error with the
/// driver's log when either fails.
GLuint make_program(const char* vertex_source, const char* fragment_source);

/// One of the context's description strings (GL_RENDERER, GL_VERSION); "?" when it has none.
std::string gl_string(GLenum name);

/// What one drawn frame cost.
struct RenderStats {
    int draw_calls = 0;  // all of them, the shadow map's included
    int triangles = 0;
    int shadow_draw_calls = 0;
    int instances = 0;  // meshes drawn in the 3D pass
    int casters = 0;    // meshes drawn into the shadow map
    int culled = 0;     // meshes outside the camera's view
    int particles = 0;
    int scene_width = 0;  // pixels the 3D scene was shaded at; 0 when there was none
    int scene_height = 0;
};

}  // namespace furrow
