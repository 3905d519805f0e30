#pragma once
// The level family's menu scenes ("MainMenue", "LevelSelection") in a fresh world with an empty
// store, and what their tests look at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/preference_keys.hpp"
#include "helpers/scene_fixture.hpp"
#include "platform/audio.hpp"

namespace furrow {

class MenuScene : public ::testing::Test, public SceneFixture {
protected:
    static constexpr float kDt = kDisplayFrame;

    void enter(const std::string& scene) { load(scene); }

    std::vector<AudioSource*> canvas_sources() { return object("Canvas").get_components<AudioSource>(); }
    /// Every "Canvas" source has this enabled flag and volume (there are some).
    void expect_canvas_sound(bool enabled, float volume) {
        auto sources = canvas_sources();
        ASSERT_FALSE(sources.empty());
        for (AudioSource* s : sources) {
            EXPECT_EQ(s->enabled(), enabled) << s->clip;
            EXPECT_FLOAT_EQ(s->volume, volume) << s->clip;
        }
    }
    /// The log lines that start with `prefix`, in order.
    static std::vector<std::string> lines_starting(const std::string& prefix) {
        std::vector<std::string> out;
        for (const LogLine& l : log_lines())
            if (l.text.starts_with(prefix)) out.push_back(l.text);
        return out;
    }
};

}  // namespace furrow
