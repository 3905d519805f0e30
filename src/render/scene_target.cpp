/*
 * Drawing goes to an offscreen framebuffer with its own colour and depth storage, which is then
 * blitted over the screen. begin() has to run before present(), because it records both the
 * framebuffer to return to and the size to copy from. The GL objects live as long as the instance
 * and get new storage only when the requested size changes.
 */
#include "render/scene_target.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

SceneTarget::~SceneTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
}

Viewport SceneTarget::size_for(const Viewport& screen) {
    const float s = std::clamp(screen.render_scale, 0.0f, 1.0f);
    // At a scale of 0.75 a 1280x720 screen gives 960x540; a scale of 0 still gives 1x1, as storage
    // needs at least a pixel.
    auto side = [s](int pixels) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * s))); };
    return {side(screen.width), side(screen.height), 1.0f};
}

void SceneTarget::begin(const Viewport& size, const float rgba[4]) {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous_);
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (size.width != size_.width || size.height != size_.height) {
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        size_ = size;
    }
    glViewport(0, 0, size.width, size.height);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    // glClear obeys the depth mask, so if an earlier pass had left depth writes off, the old depth
    // would survive the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneTarget::present(const Viewport& screen) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Equal sizes copy pixel for pixel, so only a real stretch is filtered.
    const bool same = size_.width == screen.width && size_.height == screen.height;
    glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, screen.width, screen.height, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
    glViewport(0, 0, screen.width, screen.height);
}

}  // namespace furrow
