/*
 * Takes requests for pictures of the frame and holds them until the renderer collects them.
 * capture() checks the name, clamps the multiplier, then queues the request or only logs it,
 * depending on whether set_renderer() has been called. take_requests() hands over the queue and
 * leaves it empty.
 */
#include "platform/screen_capture.hpp"

#include <algorithm>

#include "platform/log.hpp"
#include "platform/printable_text.hpp"
#include "platform/world.hpp"

namespace furrow {

bool capture_name_allowed(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
    // negative and count as control characters.
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

int ScreenCapture::largest_multiplier() const {
    const DeviceSettings& d = World::current().device();
    // The longer side decides, and the 1 guards the division: 1920x1080 with a limit of 16384
    // gives 16384 / 1920 = 8.
    int side = std::max({d.screen_width, d.screen_height, 1});
    return std::max(1, largest_ / side);
}

bool ScreenCapture::capture(std::string_view file_name, int multiplier) {
    if (!capture_name_allowed(file_name)) {
        log_error("screen capture refused: \"" + printable(file_name) + "\" is not a plain file name");
        return false;
    }
    int largest = largest_multiplier();
    int m = std::clamp(multiplier, 1, largest);
    if (m != multiplier && !warned_) {
        warned_ = true;
        log_warning("screen capture: a size multiplier of " + std::to_string(multiplier) + " is outside 1.." +
                    std::to_string(largest) + " for this screen; captures use " + std::to_string(m));
    }
    if (drawn_)
        requests_.push_back({std::string(file_name), m});
    else
        log_info("screen capture: " + std::string(file_name));
    return true;
}

void ScreenCapture::set_renderer(int largest) {
    drawn_ = true;
    largest_ = std::max(1, largest);
}

std::vector<ScreenCapture::Request> ScreenCapture::take_requests() { return std::exchange(requests_, {}); }

}  // namespace furrow
