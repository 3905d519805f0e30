// A desktop session with a rewarded video replays headless to the same end. In the desktop game
// the world stands still under the card; headless, nobody watches and the video plays over the
// game's own frames, so the recording carries how the video ended: without that, a video the
// player closed early would play to its end in the replay and pay.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/ad_card_player.hpp"
#include "app/headless_game.hpp"
#include "app/input_recorder.hpp"
#include "app/pointer_input.hpp"
#include "app/script_runner.hpp"
#include "core/preference_keys.hpp"
#include "platform/ad_networks/simulated_ad_network.hpp"
#include "platform/log.hpp"
#include "render/view/ad_overlay_layout.hpp"
#include "render/view/ui_layout.hpp"

namespace furrow {
namespace {

constexpr float kWidth = 1280, kHeight = 720;

// The desktop loop without a window: input, then a frame of the game or of the card covering it.
struct DesktopSession {
    DesktopSession() {
        SimulatedAdNetwork::player_watching = true;
        RecordingStart start;
        start.first_command = "scene Menu";
        start.dt = game.dt();
        start.prefs = game.world().prefs().describe();
        recorder = std::make_unique<InputRecorder>(script, game.world(), start);
        EXPECT_EQ(game.enter_scene("Menu"), "");
    }
    ~DesktopSession() { SimulatedAdNetwork::player_watching = false; }

    World& world() { return game.world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            pointers.flush(lay_out_ui(world(), kWidth, kHeight), recorder.get());
            if (SimulatedAdNetwork* ad = covering_ad(world())) {
                play_ad_card(*ad, game.dt(), recorder.get());
            } else {
                game.frame();
                recorder->frame_done();
            }
        }
    }
    void tap(const std::string& path) {
        GameObject* o = world().find(path);
        ASSERT_NE(o, nullptr) << path;
        UiLayout l = lay_out_ui(world(), kWidth, kHeight);
        const LaidOutWidget* w = l.find(*o);
        ASSERT_NE(w, nullptr) << path;
        Vec2 p = w->transform.apply({w->rect.x + w->rect.w * 0.5f, w->rect.y + w->rect.h * 0.5f});
        pointers.down(l, 0, p, recorder.get());
        frames(2);
        pointers.up(0, p, recorder.get());
        frames(1);
    }

    HeadlessGame game{HeadlessOptions{}};
    std::ostringstream script;
    std::unique_ptr<InputRecorder> recorder;
    PointerInput pointers;
};

struct VideoCase {
    const char* name;
    int watched_frames;  // passes of the desktop loop under the card before the player closes it
    bool closed;
    int earned;
};

class AdCardReplay : public ::testing::TestWithParam<VideoCase> {
protected:
    void SetUp() override { log_set_echo(false); }
    void TearDown() override { log_set_echo(true); }
};

TEST_P(AdCardReplay, TheVideoEndsAsItDidInTheSession) {
    const VideoCase& c = GetParam();
    std::string recording, prefs;
    std::uint64_t played = 0;
    {
        DesktopSession s;
        s.frames(10);
        s.tap("Canvas/PlayButton");  // the ad object came with the menu and stays
        for (int i = 0; i < 120 && s.world().active_scene().name() != "Garage"; ++i) s.frames(1);
        ASSERT_EQ(s.world().active_scene().name(), "Garage");
        s.frames(30);
        s.tap("Canvas/Reward");
        SimulatedAdNetwork* ad = covering_ad(s.world());
        ASSERT_NE(ad, nullptr) << "the video covers the screen";
        s.frames(c.watched_frames);
        if (c.closed) close_ad_card(*ad, s.recorder.get());
        EXPECT_EQ(covering_ad(s.world()), nullptr);
        s.frames(360);  // longer than a video, so that an unrecorded end would show in the replay
        s.recorder->finish();
        recording = s.script.str();
        prefs = s.world().prefs().describe();
        played = s.world().state_hash();
        EXPECT_EQ(s.world().prefs().get_int(kTotalEarning, 0), c.earned);
    }
    std::string end = std::string("call AdsManager/VantaAds SimulatedAdNetwork ") + (c.closed ? "CloseAd" : "FinishAd");
    EXPECT_NE(recording.find(end), std::string::npos) << recording;

    auto replay = [](const std::string& text, std::string& replayed_prefs) {
        HeadlessGame game{HeadlessOptions{}};
        std::ostringstream out;
        ScriptRunner runner(game, out);
        ScriptResult r = runner.run_text(text, "recording");
        EXPECT_EQ(r.exit_code, 0) << r.message << "\n" << text;
        replayed_prefs = game.world().prefs().describe();
        return r.state_hash;
    };
    std::string replayed;
    EXPECT_EQ(replay(recording, replayed), played) << recording;
    EXPECT_EQ(replayed, prefs);

    // Without the recorded end, a video closed early plays to its end in the replay, and pays.
    if (c.closed) {
        std::string without = recording;
        without.erase(without.find(end), end.size() + 1);
        replay(without, replayed);
        EXPECT_NE(replayed, prefs) << without;
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, AdCardReplay,
                         ::testing::Values(VideoCase{"watched", 400, false, 500}, VideoCase{"closed", 60, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace furrow
