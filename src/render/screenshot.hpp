#pragma once
// Saves what was drawn into the bound framebuffer as a PNG file.

#include <filesystem>
#include <string>

namespace furrow {

/// Reads `width` x `height` pixels back and writes them to `file`; "" or what went wrong.
std::string save_screenshot(const std::filesystem::path& file, int width, int height);

}  // namespace furrow
