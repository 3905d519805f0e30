#pragma once
// Whether the 3D scene draws shadows: a graphics setting, as phone games have. A software
// rasteriser shades every pixel on the processor, where the shadow map's pass and its lookup
// cost about a third of a level's frame, so "auto" draws shadows only on a real GPU.

#include <optional>
#include <string>
#include <string_view>

namespace furrow {

enum class ShadowSetting { automatic, on, off };

/// "auto", "on" or "off"; nothing for anything else.
std::optional<ShadowSetting> parse_shadow_setting(std::string_view text);
std::string_view shadow_setting_name(ShadowSetting setting);

/// True when the GL_RENDERER string names one of Mesa's software rasterisers (llvmpipe,
/// softpipe, swrast), in any case.
bool software_renderer(std::string_view gl_renderer);

struct ShadowChoice {
    bool shadows = true;
    std::string reason;  // for the log: "set on", "set off", "auto: software renderer", "auto: GPU"
};

/// What a setting comes to on the renderer the game draws with.
ShadowChoice choose_shadows(ShadowSetting setting, std::string_view gl_renderer);

}  // namespace furrow
