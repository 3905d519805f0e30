#pragma once
// A fresh world on the build's scenes with an empty store, and the moves the scene-flow tests
// share: entering a scene as a script's `scene` does, and running until the scene changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/scene_fixture.hpp"

namespace furrow {

class SceneFlowWorld : public ::testing::Test, public SceneFixture {
protected:
    static constexpr float kDt = kDisplayFrame;

    /// Loads a scene and runs its first frame.
    void enter(const std::string& scene) { load(scene); }

    /// Runs frames until `count` scene changes have happened or `max_frames` have run, and
    /// returns the scenes entered, in order.
    std::vector<std::string> run_scene_changes(std::size_t count, int max_frames = 1200) {
        std::vector<std::string> visited;
        std::string now = w.active_scene().name();
        for (int i = 0; i < max_frames && visited.size() < count; ++i) {
            w.frame(kDt);
            if (w.active_scene().name() != now) {
                now = w.active_scene().name();
                visited.push_back(now);
            }
        }
        return visited;
    }

    /// Frames run until the scene changes (at most `max_frames`).
    int frames_until_scene_changes(int max_frames) {
        std::string before = w.active_scene().name();
        for (int i = 1; i <= max_frames; ++i) {
            w.frame(kDt);
            if (w.active_scene().name() != before) return i;
        }
        return -1;
    }
};

}  // namespace furrow
