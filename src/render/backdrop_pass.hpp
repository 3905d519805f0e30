#pragma once
// The sky and the farmland under the interface, for scenes with nothing to show from a camera:
// a sky with a sun and clouds over hills and fields in rows, drawn once per window size into a
// texture and then copied onto the screen each frame, which costs no shading.

#include "render/scene_pass.hpp"

namespace furrow {

class BackdropPass : public ScenePass {
public:
    BackdropPass();
    ~BackdropPass() override;
    void draw(const World& world, const Viewport& viewport, RenderStats& stats) override;

private:
    void paint(const Viewport& viewport, RenderStats& stats);

    GLuint paint_program_ = 0, vao_ = 0;
    GLint size_uniform_ = -1;
    GLuint texture_ = 0, framebuffer_ = 0;
    Viewport painted_{};
};

}  // namespace furrow
