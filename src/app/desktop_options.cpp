/*
 * Recognises the desktop game's command-line flags and turns each flag's text value into fields of
 * a DesktopOptions. Flag and value arrive as separate strings, one pair per call, so results build
 * up in the same object over several calls. Numbers must use up their whole text and lie within
 * fixed limits before a call succeeds. Errors come back as sentences for the user rather than as
 * exceptions.
 */
#include "app/desktop_options.hpp"

#include <charconv>
#include <cmath>

namespace furrow {
namespace {

constexpr long long kMostBenchFrames = 1'000'000;  // as many as a headless run may advance

// True only if the entire text is one decimal integer that fits: "12" passes, while "", "+12", "
// 12" and "12a" fail. A minus sign is accepted, so callers check the range themselves. With "12a"
// out has already become 12 although the result is false.
bool whole_number(std::string_view s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// The limits in this text are typed by hand; a change to kLeastRenderScale or to the checks below
// must be repeated here.
const char* const kDesktopUsage =
    "desktop game (without --headless):\n"
    "  --record FILE         write the session's input as an automation script; the game runs at\n"
    "                        the fixed --dt so that the script replays it exactly\n"
    "  --scene NAME          start in this scene instead of the first\n"
    "  --window WxH          window size in pixels (default 1280x720)\n"
    "  --render-scale S      shade the 3D scene at S of each side of the window, 0.25 to 1, and\n"
    "                        stretch it over the window under the full-resolution interface\n"
    "  --shadows on|off|auto  the sun's shadows (default: the stored setting, else auto, which\n"
    "                        draws them unless GL is a software renderer such as llvmpipe)\n"
    "  --screenshot-scenes DIR  write DIR/NAME.png for every scene (and level), then quit; with\n"
    "                        --scene only that scene or level (MainGameplay_level_03)\n"
    "  --screenshot-dir DIR  the screenshot camera in every scene, its captures written to DIR\n"
    "                        (F: a capture, I/O: record, P: pause; default folder ~/Pictures/Furrow)\n"
    "  --bench-frames N      run N frames, print the median frame, simulation and draw times\n"
    "  keys: arrows/WASD drive and steer, Space handbrake, C camera view, R puts the machine back on\n"
    "        its wheels, P pause, Escape back, F3 frame times\n";

bool is_desktop_flag(std::string_view flag) {
    // These names must match the branches of set_desktop_flag: one added only here ends in its
    // "not a desktop flag" error.
    return flag == "--record" || flag == "--screenshot-scenes" || flag == "--bench-frames" || flag == "--scene" ||
           flag == "--window" || flag == "--screenshot-dir" || flag == "--render-scale" || flag == "--shadows";
}

// Returns an empty string on success, else the message. After an error o may already hold the
// refused value, as with a frame count of 0.
std::string set_desktop_flag(DesktopOptions& o, std::string_view flag, std::string_view value) {
    if (flag == "--record") {
        o.record = std::string(value);
    } else if (flag == "--screenshot-scenes") {
        // The names cross over: --screenshot-scenes fills screenshot_dir, while --screenshot-dir
        // fills capture_dir.
        o.screenshot_dir = std::string(value);
    } else if (flag == "--screenshot-dir") {
        if (value.empty()) return "--screenshot-dir takes a folder";
        o.capture_dir = std::string(value);
    } else if (flag == "--scene") {
        if (value.empty()) return "--scene takes a scene name";
        o.start_scene = std::string(value);
    } else if (flag == "--bench-frames") {
        if (!whole_number(value, o.bench_frames) || o.bench_frames <= 0 || o.bench_frames > kMostBenchFrames)
            return "--bench-frames takes a whole number from 1 to " + std::to_string(kMostBenchFrames) + ", not '" +
                   std::string(value) + "'";
    } else if (flag == "--window") {
        // Splits at the first x: "1280x720" gives 1280 and 720, and "800x600x2" fails because
        // "600x2" is not a whole number.
        std::size_t x = value.find('x');
        long long w = 0, h = 0;
        if (x == std::string_view::npos || !whole_number(value.substr(0, x), w) ||
            !whole_number(value.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384)
            return "--window takes WIDTHxHEIGHT in pixels, such as 1280x720, not '" + std::string(value) + "'";
        // The range check above keeps both casts to int lossless.
        o.width = static_cast<int>(w);
        o.height = static_cast<int>(h);
        o.sized = true;
    } else if (flag == "--render-scale") {
        double s = 0.0;
        auto r = std::from_chars(value.data(), value.data() + value.size(), s);
        // from_chars also reads "nan", which would pass both range comparisons, so isfinite has to
        // refuse it.
        if (r.ec != std::errc() || r.ptr != value.data() + value.size() || !std::isfinite(s) ||
            s < DesktopOptions::kLeastRenderScale || s > 1.0f)
            return "--render-scale takes a number from 0.25 to 1, not '" + std::string(value) + "'";
        o.render_scale = static_cast<float>(s);
        o.render_scaled = true;
    } else if (flag == "--shadows") {
        o.shadows = parse_shadow_setting(value);
        if (!o.shadows) return "--shadows takes on, off or auto, not '" + std::string(value) + "'";
    } else {
        return "not a desktop flag: " + std::string(flag);
    }
    return {};
}

}  // namespace furrow
