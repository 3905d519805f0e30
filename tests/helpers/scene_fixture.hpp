#pragma once
// What every scene test starts from: a fresh world on a folder of scenes (the game's assets or
// a fixture under tests/fixtures/) with the game's types registered and an empty store, and the
// moves the tests share: loading a scene up to its first frame, running frames, and finding
// objects whether shown or not.
//
//   class HarvestTest : public ::testing::Test, public SceneFixture {
//   protected:
//       HarvestTest() : SceneFixture(FURROW_TEST_FIXTURES "/harvest", kPhysicsStep) {}
//   };

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "ads/ads_manager.hpp"
#include "app/game_types.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {

class SceneFixture {
public:
    static constexpr float kDisplayFrame = 1.0f / 60.0f;
    static constexpr float kPhysicsStep = 0.02f;  // a frame of exactly one physics step

    /// `frame` is the frame time every move below runs at.
    explicit SceneFixture(std::filesystem::path assets = World::default_asset_dir(), float frame = kDisplayFrame)
        : w(std::move(assets)), frame_(frame) {
        register_game_types();
        log_clear();
    }

    /// Loads a scene and runs its first frame, as a script's `scene` does. `before_first_frame`
    /// runs once the scene is in, before its first frame (to set what the editor would).
    template <class BeforeFirstFrame>
    void load(const std::string& scene, BeforeFirstFrame before_first_frame) {
        w.load_scene(scene);
        w.frame(frame_);  // the scene comes in at the end of this frame
        ASSERT_EQ(w.active_scene().name(), scene);
        before_first_frame();
        w.frame(frame_);
    }
    void load(const std::string& scene) {
        load(scene, [] {});
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(frame_);
    }
    /// The same, for tests whose frames are physics steps.
    void steps(int n) { frames(n); }
    /// Frames covering `s` seconds of real time, whatever the time scale.
    void seconds(double s) { frames(static_cast<int>(std::lround(s / frame_))); }
    /// Frames until scaled time has grown by `s` seconds.
    void advance(double s) {
        const double target = w.time().time + s;
        for (int n = 0; w.time().time + 1e-9 < target; ++n) {
            ASSERT_LT(n, 1000000) << "scaled time hardly moves (time scale " << w.time().time_scale << ")";
            w.frame(frame_);
        }
    }
    /// Frames until the active scene is `scene` (at most `max_frames`); true when it is.
    bool reaches(const std::string& scene, int max_frames = 600) {
        for (int i = 0; i < max_frames && w.active_scene().name() != scene; ++i) w.frame(frame_);
        return w.active_scene().name() == scene;
    }

    /// By path from a scene root, or else the first object of that name wherever it went (a
    /// hitched tool, a seated farmer), shown or not. None is the engine's missing-object error.
    GameObject& object(const std::string& path) {
        GameObject* o = w.find_path(path, true);
        if (!o)
            w.each_object(
                [&](GameObject& each) {
                    if (!o && each.name() == path) o = &each;
                },
                true);
        if (!o) throw MissingObjectError("no object " + path);
        return *o;
    }
    /// Active in the scene: the object and all its parents.
    bool shown(const std::string& path) { return object(path).active_in_hierarchy(); }
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).get_component<T>();
        if (!c) throw MissingObjectError(path + " has no " + T::static_type_name());
        return *c;
    }

    /// Interstitial requests the ad object has had, or -1 before it exists.
    static int ad_requests() { return AdsManager::Instance() ? AdsManager::Instance()->interstitialRequests : -1; }
    /// Whether a log line so far holds `text` (at `level`, when given).
    static bool logged(const std::string& text) {
        for (const LogLine& l : log_lines())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
    static bool logged(LogLevel level, const std::string& text) {
        for (const LogLine& l : log_lines())
            if (l.level == level && l.text.find(text) != std::string::npos) return true;
        return false;
    }

    World w;

protected:
    float frame_;
};

}  // namespace furrow
