// The interface's runs: parts of one ink join one run wherever nothing drawn between overlaps
// them, and any two parts that overlap are still drawn in the order they were given.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/view/ui_runs.hpp"

namespace furrow {
namespace {

struct Part {
    int ink;
    ScreenRect box;
};

// Each part's run, placed in order on a 1280x720 screen.
std::vector<std::size_t> plan(const std::vector<Part>& parts, UiRunPlan& p) {
    p.reset();
    std::vector<std::size_t> runs;
    for (const Part& part : parts) runs.push_back(p.place(part.ink, part.box));
    return runs;
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(UiRunPlan, SideBySideButtonsShareOneRunOfEachInk) {
    // Six buttons, each a picture's corners (ink 0), its face (ink 2) and its label (ink 3).
    std::vector<Part> parts;
    for (int k = 0; k < 6; ++k) {
        const float x = 100.0f + 190.0f * static_cast<float>(k);
        parts.push_back({0, {x, 300, 150, 100}});
        parts.push_back({2, {x + 10, 310, 130, 80}});
        parts.push_back({3, {x + 30, 330, 90, 40}});
    }
    UiRunPlan p;
    const std::vector<std::size_t> runs = plan(parts, p);
    EXPECT_EQ(p.runs(), 3u);
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(runs[i], i % 3) << "part " << i;
}

TEST(UiRunPlan, APartOverSomethingDrawnLaterStartsARunOfItsOwn) {
    UiRunPlan p;
    const std::vector<std::size_t> runs = plan({{0, {0, 0, 100, 100}},     // a picture
                                                {2, {50, 50, 100, 100}},   // a panel over it
                                                {0, {120, 120, 40, 40}},   // a picture on the panel
                                                {0, {600, 600, 40, 40}}},  // one far away joins it
                                               p);
    EXPECT_EQ(runs, (std::vector<std::size_t>{0, 1, 2, 2}));
    EXPECT_EQ(p.ink(2), 0);
}

TEST(UiRunPlan, OverlappingPartsKeepTheirOrder) {
    // Many parts of four inks scattered over the screen: drawn run by run, each run's parts in
    // the order given, any two that overlap come in the order given.
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u, static_cast<float>(seed >> 8) / 16777216.0f; };
    std::vector<Part> parts;
    for (int i = 0; i < 400; ++i) {
        const float w = 4.0f + next() * (next() < 0.1f ? 900.0f : 120.0f), h = 4.0f + next() * 100.0f;
        parts.push_back({static_cast<int>(next() * 4.0f), {next() * 1400.0f - 60.0f, next() * 800.0f - 40.0f, w, h}});
    }
    UiRunPlan p;
    const std::vector<std::size_t> runs = plan(parts, p);
    EXPECT_LT(p.runs(), parts.size() / 2);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(p.ink(runs[i]), parts[i].ink);
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            if (overlap(parts[i].box, parts[j].box)) {
                ASSERT_LE(runs[i], runs[j]) << "parts " << i << " and " << j;
            }
    }
}

}  // namespace
}  // namespace furrow
