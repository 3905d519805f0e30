// The loading screen's progress text and switch, and the tap-to-start overlay.

#include <algorithm>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/loading_screen.hpp"
#include "core/preference_keys.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_events.hpp"
#include "scene_flow_world.hpp"

namespace furrow {
namespace {

// Drives the loading screen frame by frame, either on a small screen built by hand, whose load is
// replaced by one held at a chosen progress, or on the build's own Loading scene until it
// switches. What the switch takes away is read in a render hook, which runs before the frame ends.
// The last tests cover the overlay that stops scaled time when a scene loads and lets it run again
// at a press of its button. World, clock, store and log come from the base fixture.
class LoadingScreenTest : public SceneFlowWorld {
protected:
    /// A loading screen built here, after its first frame.
    LoadingManager& tiny_loading_screen(const std::string& level_name = "Garage") {
        GameObject* canvas = w.create("Canvas");
        GameObject* slider = w.create("Slider", &canvas->transform());
        slider->add_component<Slider>();
        GameObject* text = w.create("Text", &canvas->transform());
        text->add_component<Text>();
        GameObject* wait = w.create("PleaseWait", &canvas->transform());
        GameObject* play = w.create("Play", &canvas->transform());
        GameObject* holder = w.create("LoadingManager");
        holder->set_active(false);  // as a scene file would: fields first, then the load callback
        auto* m = holder->add_component<LoadingManager>();
        m->LevelName = level_name;
        m->loadingSlider = Ref<Slider>(slider->get_component<Slider>());
        m->loadingText = Ref<Text>(text->get_component<Text>());
        m->PleaseWaitText = Ref<GameObject>(wait);
        m->PlayButton = Ref<GameObject>(play);
        holder->set_active(true);
        // One frame runs here, so a load that a test puts in with hold_at comes after the
        // manager's first frame and is first seen in the next one.
        w.frame(kDt);
        return *m;
    }

    /// Puts the screen on a load held at `progress`, as the engine reports it.
    std::shared_ptr<AsyncLoad> hold_at(LoadingManager& m, float progress) {
        // Made by hand and shared with the caller, so the progress stays where the test puts it
        // and the flag can still be read after the screen is gone.
        auto op = std::make_shared<AsyncLoad>();
        op->scene = "Garage";
        op->progress = progress;
        // Starts false, so a true seen later comes from the screen or its button.
        op->allow_scene_activation = false;
        m.asyncOper = op;
        return op;
    }
};

// ---- progress text -----------------------------------------------------------------------------

struct ProgressCase {
    float progress;
    // Not compared when `switches` is set, as the test returns before it reads the text.
    const char* text;
    // From 0 to 1; the manager's `num` is expected to be a hundred times this.
    float slider;
    bool switches;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ProgressCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << "progress " << c.progress; }

class ProgressText : public LoadingScreenTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressText, ShowsTheWholePercentageRoundedUpAndSwitchesFromNinetyPercent) {
    const ProgressCase& c = GetParam();
    LoadingManager& m = tiny_loading_screen();
    w.time().time_scale = 0.001f;  // left so by the scene before
    auto op = hold_at(m, c.progress);
    w.frame(kDt);
    if (c.switches) {
        // The switch is allowed now and happens at the end of this frame; nothing is left to read.
        EXPECT_TRUE(op->allow_scene_activation);
        EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
        EXPECT_TRUE(logged(LogLevel::info, "Loading"));
        return;
    }
    EXPECT_EQ(m.loadingText->text, c.text);
    EXPECT_FLOAT_EQ(m.loadingSlider->value(), c.slider);
    EXPECT_FLOAT_EQ(m.num, c.slider * 100.0f);
    EXPECT_FALSE(op->allow_scene_activation);
    // Below the threshold the slow time scale must be left alone; only the switch sets it back to
    // 1.
    EXPECT_FLOAT_EQ(w.time().time_scale, 0.001f);
    EXPECT_TRUE(m.PleaseWaitText->active_self());
}

// The text rounds up: 0.451 gives 45.1 and so 46, and 0.001 gives 0.1 and so 1. At 0.8999 the text
// already reads 90 but the slider stays at 0.8999 and nothing switches; at 0.9 the screen jumps to
// 100.
INSTANTIATE_TEST_SUITE_P(Progress, ProgressText,
                         ::testing::Values(ProgressCase{0.0f, "Loading 0 %", 0.0f, false},
                                           ProgressCase{0.001f, "Loading 1 %", 0.001f, false},
                                           ProgressCase{0.45f, "Loading 45 %", 0.45f, false},
                                           ProgressCase{0.451f, "Loading 46 %", 0.451f, false},
                                           ProgressCase{0.5f, "Loading 50 %", 0.5f, false},
                                           ProgressCase{0.8999f, "Loading 90 %", 0.8999f, false},
                                           ProgressCase{0.9f, "Loading 100 %", 1.0f, true}));

// Covers the values that the switching row of ProgressText leaves unread, by copying them out in
// the render hook.
TEST_F(LoadingScreenTest, AtNinetyPercentTheBarIsFullTheWaitTextGoesAndTheTextReadsOneHundred) {
    LoadingManager& m = tiny_loading_screen();
    auto op = hold_at(m, 0.9f);
    // Read the screen before the end of the frame, where the switch takes it away.
    std::string text;
    float slider = 0.0f, num = 0.0f;
    // Both start true, so the checks below fail if the hook never runs.
    bool wait_shown = true, play_shown = true;
    w.set_render_hook([&] {
        text = m.loadingText->text;
        slider = m.loadingSlider->value();
        num = m.num;
        wait_shown = m.PleaseWaitText->active_self();
        play_shown = m.PlayButton->active_self();
    });
    w.frame(kDt);
    // The hook holds references to locals of this test, so it is removed before they go out of
    // scope.
    w.set_render_hook({});
    EXPECT_EQ(text, "Loading 100 %");
    EXPECT_FLOAT_EQ(slider, 1.0f);
    EXPECT_FLOAT_EQ(num, 100.0f);
    EXPECT_FALSE(wait_shown);
    EXPECT_FALSE(play_shown);
}

TEST_F(LoadingScreenTest, PlayButtonRestoresNormalSpeedAndAllowsTheSwitchAtAnyProgress) {
    LoadingManager& m = tiny_loading_screen();
    // 0.3 is well under the 0.9 at which the screen switches by itself, and no frame runs after
    // the click, so the change can only be the button's doing.
    auto op = hold_at(m, 0.3f);
    w.time().time_scale = 0.0f;
    m.PlayButtonOnClick();
    EXPECT_TRUE(op->allow_scene_activation);
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
}

// ---- the build's loading screen ----------------------------------------------------------------

TEST_F(LoadingScreenTest, BuildScreenSwitchesWithoutATapAndNeverShowsThePlayButton) {
    w.time().time_scale = 0.0001f;  // as a win dialog leaves it
    w.load_scene("Loading");
    w.frame(kDt);
    ASSERT_EQ(w.active_scene().name(), "Loading");
    EXPECT_TRUE(object("Canvas/PleaseWaitText").active_in_hierarchy());
    EXPECT_FALSE(object("Canvas/PlayButton").active_in_hierarchy());

    std::vector<std::string> texts;
    bool play_ever_shown = false;
    w.set_render_hook([&] {
        // The paths below belong to the Loading scene, so nothing is looked up once another scene
        // is active.
        if (w.active_scene().name() != "Loading") return;
        texts.push_back(object("Canvas/LoadingText").get_component<Text>()->text);
        play_ever_shown |= object("Canvas/PlayButton").active_in_hierarchy();
    });
    int frames = frames_until_scene_changes(600);
    w.set_render_hook({});
    // The helper gives -1 when no change came within the 600 frames.
    EXPECT_GT(frames, 0);
    EXPECT_EQ(w.active_scene().name(), "MainMenue");
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
    EXPECT_FALSE(play_ever_shown);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Loading 100 %");
    // Below any percentage, so a first text of 0 passes; equal neighbours pass too, as several
    // frames may show the same number.
    int last = -1;
    for (const std::string& t : texts) {
        // "Loading N %" with N a whole number
        const std::string prefix = "Loading ", suffix = " %";
        // The size must exceed both parts together, so at least one character is left for
        // std::stoi. "Loading 46 %" has 12 characters, 8 of prefix and 2 of suffix, which leaves
        // "46".
        ASSERT_TRUE(t.size() > prefix.size() + suffix.size() && t.starts_with(prefix) && t.ends_with(suffix)) << t;
        std::string digits = t.substr(prefix.size(), t.size() - prefix.size() - suffix.size());
        ASSERT_TRUE(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) << t;
        int percent = std::stoi(digits);
        EXPECT_GE(percent, last) << "the percentage never goes back";
        last = percent;
    }
}

TEST_F(LoadingScreenTest, ALevelNameTheBuildLacksIsTheEnginesErrorAndTheScreenStays) {
    LoadingManager& m = tiny_loading_screen("NoSuchScene");
    w.frame(kDt);
    EXPECT_TRUE(logged(LogLevel::error, "NoSuchScene"));
    EXPECT_EQ(m.loadingText->text, "Loading 0 %");
    // No scene was ever loaded in this test, so the active name is still empty when the load
    // fails.
    EXPECT_EQ(w.active_scene().name(), "");
}

// ---- tap-to-start overlay ----------------------------------------------------------------------

TEST_F(LoadingScreenTest, TapToStartFreezesTheSceneUntilItsButtonIsPressed) {
    w.prefs().set_int(kCurrentEpisode, 2);
    enter("Episode2");
    EXPECT_FLOAT_EQ(w.time().time_scale, 0.0f);
    EXPECT_TRUE(object("Canvas/Briefing").active_in_hierarchy());
    // Compared exactly further down, without a tolerance, because 300 frames at scale zero must
    // add nothing at all.
    double frozen_at = w.time().time;
    for (int i = 0; i < 300; ++i) w.frame(kDt);
    EXPECT_EQ(w.time().time, frozen_at) << "no scaled time passes under the overlay";
    EXPECT_EQ(w.active_scene().name(), "Episode2");

    // An empty answer means the click went through; the checks after it make no sense otherwise,
    // hence the assert.
    ASSERT_EQ(ui_click(object("Canvas/Briefing/Start")), "");
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
    EXPECT_FALSE(object("Canvas/Briefing").active_self());
    EXPECT_FALSE(object("Canvas/Briefing/Start").active_self());
    // A scale of 1 alone does not show that the clock runs, so one more frame has to move it.
    w.frame(kDt);
    EXPECT_GT(w.time().time, frozen_at);
}

TEST_F(LoadingScreenTest, TapToStartShowsItsOverlayOnLoadEvenWhenTheSceneHidesIt) {
    GameObject* overlay = w.create("Overlay");
    overlay->set_active(false);
    GameObject* button = w.create("Tap");
    GameObject* holder = w.create("Holder");
    holder->set_active(false);  // as a scene file would: fields first, then the load callback
    auto* script = holder->add_component<LoadingDisablingScript>();
    script->LoadingObjects = Ref<GameObject>(overlay);
    script->Button = Ref<GameObject>(button);
    // Activation alone must show the overlay and stop time; no frame is run before the checks.
    holder->set_active(true);
    EXPECT_TRUE(overlay->active_self());
    EXPECT_FLOAT_EQ(w.time().time_scale, 0.0f);
}

}  // namespace
}  // namespace furrow
