/*
 * Reads the bound framebuffer back into memory and writes it as a PNG, reporting a failure as text
 * and success as an empty string. The enlarged path builds a temporary framebuffer, has the
 * renderer draw the frame into it and uses the same readback while it is still bound. It puts the
 * earlier binding back and deletes its buffers whether or not the picture could be drawn.
 */
#include "render/screenshot.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/gl.hpp"
#include "render/renderer.hpp"
#include "render/view/ui_layout.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace furrow {

std::string save_screenshot(const std::filesystem::path& file, int width, int height) {
    // Checked before the size is computed: a negative side cast to size_t would ask for an
    // enormous buffer.
    if (width <= 0 || height <= 0) return "nothing to capture";
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one; a PNG's is the top. The frame is opaque.
    std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        for (std::size_t x = 0; x < stride; ++x)
            flipped[static_cast<std::size_t>(height - 1 - y) * stride + x] =
                (x % 4 == 3) ? 255 : pixels[static_cast<std::size_t>(y) * stride + x];
    if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(stride)))
        return "cannot write " + file.string();
    return {};
}

int largest_capture_side() {
    GLint renderbuffer = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // The picture needs both a renderbuffer and a viewport of its size, so the tightest limit
    // wins: 16384 for storage with 8192 for each viewport side gives 8192.
    return std::max(1, std::min({renderbuffer, viewport[0], viewport[1]}));
}

std::string capture_enlarged(Renderer& renderer, const World& world, const Viewport& screen, int multiplier,
                             const UiExtras& extras, const std::filesystem::path& file) {
    const Viewport big{screen.width * multiplier, screen.height * multiplier};
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0, buffers[2] = {0, 0};
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, big.width, big.height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, big.width, big.height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    std::string problem;
    // Stops here if the driver cannot draw into these attachments, so no file is written from an
    // unusable framebuffer.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        problem = "cannot draw a " + std::to_string(big.width) + "x" + std::to_string(big.height) + " picture";
    } else {
        // The interface is laid out for the enlarged size, so it fills the picture instead of the
        // screen's share of it.
        UiLayout layout = lay_out_ui(world, static_cast<float>(big.width), static_cast<float>(big.height));
        // A capture is a still to keep: every pixel shaded, whatever the frame's render scale.
        const float scale = renderer.render_scale();
        renderer.set_render_scale(1.0f);
        renderer.draw(world, big, layout, extras);
        renderer.set_render_scale(scale);
        problem = save_screenshot(file, big.width, big.height);
    }
    // The earlier framebuffer may not be 0, the one GL falls back to when a bound framebuffer is
    // deleted, so it is bound again explicitly.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
    glViewport(0, 0, screen.width, screen.height);
    return problem;
}

}  // namespace furrow
