#pragma once
// A fresh world on the garage and traffic fixtures (tests/fixtures/garage) with an empty store,
// and what their tests look at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {

class GarageFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    GarageFixture() {
        register_game_types();
        log_set_echo(false);
        log_clear();
    }

    /// Loads a scene: it comes in at the end of the first frame, and its first-frame callbacks
    /// run in the second, as a script's `scene` does.
    void enter(const std::string& scene) {
        load(scene);
        w.frame(kDt);
    }
    /// Loads a scene and stops before its first frame, so a test can change it as the editor would.
    void load(const std::string& scene) {
        w.load_scene(scene);
        w.frame(kDt);
        ASSERT_EQ(w.active_scene().name(), scene);
    }
    void frames(int n, float dt = kDt) {
        for (int k = 0; k < n; ++k) w.frame(dt);
    }
    /// Frames until the scaled time has grown by `seconds`.
    void advance(double seconds, float dt = kDt) {
        double end = w.time().time + seconds;
        while (w.time().time < end - 1e-9) w.frame(dt);
    }
    /// Frames until the scene in play is `scene` (an asynchronous load takes a few), at most `limit`.
    bool reaches(const std::string& scene, int limit = 60) {
        for (int k = 0; k < limit && w.active_scene().name() != scene; ++k) w.frame(kDt);
        return w.active_scene().name() == scene;
    }

    GameObject& object(const std::string& path) {
        GameObject* o = w.find_path(path, true);
        if (!o) throw MissingObjectError("no object at " + path);
        return *o;
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).get_component<T>();
        if (!c) throw MissingObjectError(path + " has no " + T::static_type_name());
        return *c;
    }
    bool shown(const std::string& path) { return object(path).active_in_hierarchy(); }
    /// The log lines that start with `prefix`, in order.
    static std::vector<std::string> lines_starting(const std::string& prefix) {
        std::vector<std::string> out;
        for (const LogLine& l : log_lines())
            if (l.text.starts_with(prefix)) out.push_back(l.text);
        return out;
    }

    World w{FURROW_TEST_FIXTURES "/garage"};
};

}  // namespace furrow
