#pragma once
// The screen-capture package: saves the frame being drawn as a PNG file at a whole multiple of the
// screen's size. Every file lands in one folder, chosen by the desktop game (the user's pictures
// folder for the game, or --screenshot-dir); a capture names a bare file, never a path, so it
// cannot leave that folder. The multiple is clamped to what the renderer can draw, with one
// warning. The desktop game takes the requests once the frame is drawn; without it (the headless
// game) each capture's file name is logged and nothing is written.

#include <string>
#include <string_view>
#include <vector>

namespace furrow {

/// True for a bare file name: not empty, no path separator, drive colon or control character,
/// and no "..".
bool capture_name_allowed(std::string_view name);

class ScreenCapture {
public:
    struct Request {
        std::string file_name;
        int multiplier = 1;
    };

    /// Asks for this frame, `multiplier` times the screen's size, as `file_name` in the capture
    /// folder. False, with a logged error, when the name is not a bare file name.
    bool capture(std::string_view file_name, int multiplier);
    /// The desktop game draws the captures, with pictures up to `largest` pixels a side.
    void set_renderer(int largest);
    /// The requests since the last call, for the renderer.
    std::vector<Request> take_requests();
    /// The largest multiple of the screen the renderer can draw (at least 1).
    int largest_multiplier() const;

private:
    bool drawn_ = false;
    int largest_ = 16384;  // what GL implementations commonly allow, until the renderer says
    bool warned_ = false;
    std::vector<Request> requests_;
};

}  // namespace furrow
