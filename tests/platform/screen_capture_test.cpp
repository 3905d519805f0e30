// The screen-capture package: a capture names a bare file inside the capture folder, the size
// multiplier is clamped to what the renderer can draw with one warning, and without a renderer the
// file name is logged and nothing is written.

#include "platform/screen_capture.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

std::size_t lines_of(LogLevel level) {
    std::size_t n = 0;
    for (const LogLine& l : log_lines()) n += l.level == level;
    return n;
}

TEST(ScreenCapture, OnlyBareFileNamesAreCaptured) {
    struct Case {
        const char* name;
        bool allowed;
    };
    const Case cases[] = {
        {"Image 1.png", true},     {"shot-7.png", true},        {"Bild ü 3.png", true},
        {"../Image 1.png", false}, {"a/b.png", false},          {"/tmp/x.png", false},
        {"..", false},             {"a\\b.png", false},         {"C:x.png", false},
        {"", false},               {"Image\n1.png", false},     {"x..png", false},
    };
    log_set_echo(false);
    World w;
    for (const Case& c : cases) {
        log_clear();
        EXPECT_EQ(capture_name_allowed(c.name), c.allowed) << c.name;
        EXPECT_EQ(w.capture().capture(c.name, 1), c.allowed) << c.name;
        EXPECT_EQ(lines_of(LogLevel::error), c.allowed ? 0u : 1u) << c.name;
    }
}

TEST(ScreenCapture, HeadlessLogsTheFileNameAndKeepsNoRequest) {
    log_set_echo(false);
    log_clear();
    World w;
    EXPECT_TRUE(w.capture().capture("Image 1.png", 4));
    EXPECT_TRUE(log_contains("screen capture: Image 1.png"));
    EXPECT_TRUE(w.capture().take_requests().empty());
}

TEST(ScreenCapture, TheMultiplierIsClampedToTheRenderersLimitWithOneWarning) {
    log_set_echo(false);
    log_clear();
    World w;
    w.capture().set_renderer(4096);  // a 1280x720 screen fits three times
    EXPECT_EQ(w.capture().largest_multiplier(), 3);
    w.capture().capture("a.png", 4);
    w.capture().capture("b.png", 9);
    w.capture().capture("c.png", 0);
    w.capture().capture("d.png", 2);
    auto requests = w.capture().take_requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].multiplier, 3);
    EXPECT_EQ(requests[1].multiplier, 3);
    EXPECT_EQ(requests[2].multiplier, 1);
    EXPECT_EQ(requests[3].multiplier, 2);
    EXPECT_EQ(requests[0].file_name, "a.png");
    EXPECT_EQ(lines_of(LogLevel::warning), 1u);
    EXPECT_TRUE(w.capture().take_requests().empty()) << "taken once";
    // A larger screen fits fewer times.
    w.device().screen_width = 2560;
    EXPECT_EQ(w.capture().largest_multiplier(), 1);
}

}  // namespace
}  // namespace furrow
