// The fader's cover as the interface draws it: the fader's colour with its alpha scaled by how far
// the screen is covered, and nothing for a fader that is missing, inactive or disabled.

#include <gtest/gtest.h>

#include "platform/screen_fader.hpp"
#include "platform/world.hpp"
#include "render/view/screen_cover.hpp"

namespace furrow {
namespace {

constexpr float kDt = 0.05f;

struct CoverCase {
    const char* name;
    bool fader;
    Color color;
    float fade_seconds;  // fade_in over this, then ten frames
    bool active, enabled;
    Color expected;
};

class ScreenCover : public ::testing::TestWithParam<CoverCase> {
protected:
    ScreenCover() {
        w.load_scene("Empty");
        w.frame(kDt);
    }
    World w{FURROW_TEST_FIXTURES "/goods"};
};

TEST_P(ScreenCover, IsTheFadersColourAtItsCover) {
    const CoverCase& c = GetParam();
    if (c.fader) {
        ScreenFader& f = ScreenFader::shared();
        f.color = c.color;
        f.fade_in(c.fade_seconds);
        for (int i = 0; i < 10; ++i) w.frame(kDt);
        f.set_enabled(c.enabled);
        f.game_object().set_active(c.active);
    }
    const Color got = screen_cover(w);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.expected[k], 1e-4f) << "component " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Faders, ScreenCover,
    ::testing::Values(CoverCase{"NoFader", false, {}, 0, true, true, {0, 0, 0, 0}},
                      CoverCase{"HalfWayToBlack", true, {0, 0, 0, 1}, 1.0f, true, true, {0, 0, 0, 0.5f}},
                      CoverCase{"CoveredInAFaintWhite", true, {1, 1, 1, 0.8f}, 0.2f, true, true, {1, 1, 1, 0.8f}},
                      CoverCase{"InactiveFader", true, {0, 0, 0, 1}, 0.0f, false, true, {0, 0, 0, 0}},
                      CoverCase{"DisabledFader", true, {0, 0, 0, 1}, 0.0f, true, false, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<CoverCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace furrow
