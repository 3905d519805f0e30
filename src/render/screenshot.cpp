#include "render/screenshot.hpp"

#include <cstdint>
#include <vector>

#include "render/gl.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace furrow {

std::string save_screenshot(const std::filesystem::path& file, int width, int height) {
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

}  // namespace furrow
