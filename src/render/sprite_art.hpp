#pragma once
// The interface's pictures, drawn by code at start (nothing is downloaded): buttons, panels, the
// coin, the slider parts and the icons (play, pause, help, sound on and off, arrows).

#include <string>
#include <vector>

#include "platform/fields.hpp"

namespace furrow {

struct SpriteImage {
    std::string name;
    int width = 0;
    int height = 0;
    /// Premultiplied RGBA, bottom row first.
    std::vector<Color> pixels;
    /// Nine-slice edge in pixels of the picture (0: stretched whole), and how wide that edge is
    /// drawn, in reference pixels.
    int border = 0;
    float screen_border = 0.0f;
};

/// Every picture, by the name Image.sprite gives it. "white" is a plain white square, for
/// pictureless images; "panel" is what an unknown name shows.
std::vector<SpriteImage> paint_sprites();

}  // namespace furrow
