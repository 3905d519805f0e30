/*
 * Parses and names the shadow setting, and settles it against the GL renderer's name into a yes or
 * no with a reason for the log. An explicit on or off wins without a look at the renderer;
 * automatic alone goes on to the name search.
 */
#include "render/view/shadow_setting.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace furrow {

// The match is exact and case-sensitive, so "On" or an empty text gives nullopt.
std::optional<ShadowSetting> parse_shadow_setting(std::string_view text) {
    if (text == "auto") return ShadowSetting::automatic;
    if (text == "on") return ShadowSetting::on;
    if (text == "off") return ShadowSetting::off;
    return std::nullopt;
}

std::string_view shadow_setting_name(ShadowSetting setting) {
    switch (setting) {
        case ShadowSetting::on: return "on";
        case ShadowSetting::off: return "off";
        case ShadowSetting::automatic: break;
    }
    return "auto";
}

bool software_renderer(std::string_view gl_renderer) {
    std::string lower(gl_renderer);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 3> kSoftware = {"llvmpipe", "softpipe", "swrast"};
    // A name counts wherever it sits in the string, since drivers add details around it.
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

ShadowChoice choose_shadows(ShadowSetting setting, std::string_view gl_renderer) {
    switch (setting) {
        case ShadowSetting::on: return {true, "set on"};
        case ShadowSetting::off: return {false, "set off"};
        case ShadowSetting::automatic: break;
    }
    if (software_renderer(gl_renderer)) return {false, "auto: software renderer"};
    return {true, "auto: GPU"};
}

}  // namespace furrow
