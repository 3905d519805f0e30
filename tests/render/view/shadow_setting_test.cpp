// The shadow setting: what "auto", "on" and "off" come to on each kind of GL renderer.

#include <gtest/gtest.h>

#include <string>

#include "render/view/shadow_setting.hpp"

namespace furrow {
namespace {

// Only the automatic setting depends on the renderer string; on and off give the same answer
// whatever the renderer, so "on" keeps shadows even under llvmpipe.
TEST(ShadowSettings, AutoTurnsShadowsOffOnlyUnderASoftwareRasteriser) {
    struct Case {
        ShadowSetting setting;
        const char* renderer;
        bool shadows;
        const char* reason;
    };
    // The upper-case LLVMPIPE row needs the match to ignore case, and the empty name pins the
    // fallback: a renderer not recognised as software counts as a GPU and keeps its shadows.
    const Case cases[] = {
        {ShadowSetting::automatic, "llvmpipe (LLVM 15.0.6, 256 bits)", false, "auto: software renderer"},
        {ShadowSetting::automatic, "Gallium 0.4 on softpipe", false, "auto: software renderer"},
        {ShadowSetting::automatic, "Software Rasterizer (swrast)", false, "auto: software renderer"},
        {ShadowSetting::automatic, "LLVMPIPE", false, "auto: software renderer"},
        {ShadowSetting::automatic, "Mali-G78", true, "auto: GPU"},
        {ShadowSetting::automatic, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true, "auto: GPU"},
        {ShadowSetting::automatic, "", true, "auto: GPU"},
        {ShadowSetting::on, "llvmpipe (LLVM 15.0.6, 256 bits)", true, "set on"},
        {ShadowSetting::on, "Adreno (TM) 650", true, "set on"},
        {ShadowSetting::off, "Adreno (TM) 650", false, "set off"},
        {ShadowSetting::off, "softpipe", false, "set off"},
    };
    for (const Case& k : cases) {
        const ShadowChoice c = choose_shadows(k.setting, k.renderer);
        EXPECT_EQ(c.shadows, k.shadows) << shadow_setting_name(k.setting) << " on " << k.renderer;
        // The reason is checked too, so rewording it in choose_shadows means changing this table.
        EXPECT_EQ(c.reason, k.reason) << shadow_setting_name(k.setting) << " on " << k.renderer;
    }
}

TEST(ShadowSettings, OnlyTheThreeNamesParseAndEachNamesItselfBack) {
    for (const char* name : {"auto", "on", "off"}) {
        const auto s = parse_shadow_setting(name);
        // This must stop the test on failure, since the next line dereferences the result.
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(shadow_setting_name(*s), name);
    }
    // Parsing is exact: "On" fails on case, "auto " on its trailing space, and an empty string
    // does not fall back to auto.
    for (const char* bad : {"", "On", "yes", "1", "auto ", "low"}) EXPECT_FALSE(parse_shadow_setting(bad)) << bad;
}

}  // namespace
}  // namespace furrow
