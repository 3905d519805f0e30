#pragma once
// Saves what was drawn as a PNG file: the bound framebuffer as it is, or the frame drawn again
// offscreen at a multiple of the screen's size (the screenshot camera's captures).

#include <filesystem>
#include <string>

#include "render/scene_pass.hpp"
#include "render/ui_renderer.hpp"

namespace furrow {

class Renderer;
class World;

/// Reads `width` x `height` pixels back and writes them to `file`; "" or what went wrong.
std::string save_screenshot(const std::filesystem::path& file, int width, int height);

/// The longest side, in pixels, of a picture this GL implementation can draw into.
int largest_capture_side();

/// Draws the world at `multiplier` times `screen` into an offscreen framebuffer and writes it to
/// `file`; "" or what went wrong. The bound framebuffer and viewport are left as they were.
std::string capture_enlarged(Renderer& renderer, const World& world, const Viewport& screen, int multiplier,
                             const UiExtras& extras, const std::filesystem::path& file);

}  // namespace furrow
