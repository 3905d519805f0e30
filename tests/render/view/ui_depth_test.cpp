// The interface's depths: one pixel under a stack of opaque and blended parts, drawn as the
// renderer draws them (the opaque parts first, then the scene, then the blended parts in order,
// all tested "less" in a 24-bit depth buffer), shows what the painter's order shows.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/view/ui_depth.hpp"

namespace furrow {
namespace {

// A window depth as a 24-bit depth buffer stores it.
long stored(float depth) { return std::lround(static_cast<double>(depth) * ((1 << 24) - 1)); }

// What one pixel shows under `stack` ('O' opaque, 'B' blended, bottom first): "scene" when
// nothing opaque covers it, then the indices of the parts drawn over what shows.
std::string through_depth(const std::string& stack, int already_opaque = 0) {
    UiDepth depth;
    depth.reset();
    for (int i = 0; i < already_opaque; ++i) {
        bool opaque = true;
        depth.next(opaque);
    }
    std::vector<float> at;
    std::vector<bool> hides;
    for (char c : stack) {
        bool opaque = c == 'O';
        at.push_back(depth.next(opaque));
        hides.push_back(opaque);
    }
    long buffer = stored(1.0f);
    int top = -1;
    for (std::size_t i = 0; i < stack.size(); ++i)
        if (hides[i] && stored(at[i]) < buffer) buffer = stored(at[i]), top = static_cast<int>(i);
    std::string shown;
    if (stored(UiDepth::kSceneNearest) < buffer)
        shown = "scene";
    else
        shown = std::to_string(top);
    for (std::size_t i = 0; i < stack.size(); ++i)
        if (!hides[i] && stored(at[i]) < buffer) shown += " " + std::to_string(i);
    return shown;
}

// The painter's order: the last opaque part (or the scene), then every blended one after it.
std::string painted(const std::string& stack) {
    const std::size_t last = stack.rfind('O');
    std::string shown = last == std::string::npos ? "scene" : std::to_string(last);
    for (std::size_t i = last == std::string::npos ? 0 : last + 1; i < stack.size(); ++i)
        shown += " " + std::to_string(i);
    return shown;
}

TEST(UiDepth, APixelShowsWhatThePaintersOrderShows) {
    for (const char* stack : {"", "O", "B", "BB", "OB", "BO", "BOB", "OBOB", "OOB", "BBOBB", "OBBOOBO", "BOBOBOBB"})
        EXPECT_EQ(through_depth(stack), painted(stack)) << "stack " << stack;
}

TEST(UiDepth, TheSceneLiesBehindAllOfTheInterface) {
    UiDepth depth;
    depth.reset();
    for (int i = 0; i < UiDepth::kMostOpaque + 4; ++i) {
        bool opaque = i % 2 == 0;
        const float d = depth.next(opaque);
        ASSERT_GT(d, 0.0f) << "part " << i;
        ASSERT_LT(stored(d), stored(UiDepth::kSceneNearest)) << "part " << i;
    }
}

TEST(UiDepth, PastTheLastStepOpaquePartsAreBlendedOverEverything) {
    // With the steps used up, an opaque part cannot lie nearer than the one before: it counts as
    // blended (drawn in order over what is under it), and the stack still shows as painted.
    EXPECT_EQ(through_depth("OBOB", UiDepth::kMostOpaque - 1), "0 1 2 3");
    UiDepth depth;
    depth.reset();
    bool opaque = true;
    for (int i = 0; i < UiDepth::kMostOpaque; ++i) depth.next(opaque);
    EXPECT_TRUE(opaque);
    depth.next(opaque);
    EXPECT_FALSE(opaque);
}

TEST(UiDepth, OnlyAFullyOpaqueColourHidesWhatIsUnder) {
    EXPECT_TRUE(hides_under({0.2f, 0.3f, 0.4f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(hides_under({0.2f, 0.3f, 0.4f, 0.999f}, {1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(hides_under({0.2f, 0.3f, 0.4f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.5f}));
    EXPECT_FALSE(hides_under({0.0f, 0.0f, 0.0f, 0.35f}, {0.0f, 0.0f, 0.0f, 0.35f}));
}

}  // namespace
}  // namespace furrow
