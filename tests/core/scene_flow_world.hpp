#pragma once
// A fresh world on the build's scenes with an empty store, and the moves the scene-flow tests
// share: entering a scene as a script's `scene` does, and running until the scene changes.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_types.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {

class SceneFlowWorld : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    SceneFlowWorld() {
        register_game_types();
        log_clear();
    }

    /// Loads a scene and runs its first frame.
    void enter(const std::string& scene) {
        w.load_scene(scene);
        w.frame(kDt);
        ASSERT_EQ(w.active_scene().name(), scene);
        w.frame(kDt);
    }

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

    bool logged(LogLevel level, const std::string& text) {
        for (const LogLine& l : log_lines())
            if (l.level == level && l.text.find(text) != std::string::npos) return true;
        return false;
    }

    GameObject& object(const std::string& path) {
        GameObject* o = w.find_path(path, true);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    World w;
};

}  // namespace furrow
