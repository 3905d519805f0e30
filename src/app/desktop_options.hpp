#pragma once
// The desktop game's own command-line flags, read by the command line beside the shared ones.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "render/view/shadow_setting.hpp"

namespace furrow {

struct DesktopOptions {
    /// Write the session's input as an automation script (the game then runs at the fixed --dt).
    std::optional<std::filesystem::path> record;
    /// Write one PNG per scene of the build (and per level of MainGameplay) there, then quit.
    std::optional<std::filesystem::path> screenshot_dir;
    /// Where the screenshot camera's captures go (the user's pictures folder when not given); given,
    /// the camera is in every scene.
    std::optional<std::filesystem::path> capture_dir;
    /// Run this many frames, print frame, simulation and draw times, then quit; 0: play.
    long long bench_frames = 0;
    /// Start in this scene instead of the build's first.
    std::string start_scene;
    int width = 1280;
    int height = 720;
    bool sized = false;  // --window was given
    /// The share of each side of the window the 3D scene is shaded at (the interface is always
    /// drawn at the window's full resolution). Every pixel by default: under a software renderer
    /// stretching the smaller scene over the window costs about what shading it saved, while a
    /// phone's GPU stretches it for nothing.
    float render_scale = kDefaultRenderScale;
    static constexpr float kDefaultRenderScale = 1.0f;
    static constexpr float kLeastRenderScale = 0.25f;
    bool render_scaled = false;  // --render-scale was given
    /// --shadows: wins over the player's stored graphics setting when given.
    std::optional<ShadowSetting> shadows;

    /// True when any desktop flag was given.
    bool any() const {
        return record || screenshot_dir || capture_dir || bench_frames > 0 || !start_scene.empty() || sized ||
               render_scaled || shadows;
    }
};

/// The lines the usage text gives the desktop flags.
extern const char* const kDesktopUsage;

/// True for a desktop flag (each takes a value).
bool is_desktop_flag(std::string_view flag);
/// Reads one desktop flag's value: "" or what is wrong with it.
std::string set_desktop_flag(DesktopOptions& options, std::string_view flag, std::string_view value);

}  // namespace furrow
