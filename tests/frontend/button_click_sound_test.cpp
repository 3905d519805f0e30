// The button click: the audio source of its own object.

#include <gtest/gtest.h>

#include "frontend/button_click_sound.hpp"
#include "sound_scene.hpp"

namespace furrow {
namespace {

using ButtonclicksoundTest = SoundScene;

TEST_F(ButtonclicksoundTest, PlaysTheSourceOnItsOwnObjectOnly) {
    enter();
    component<Buttonclicksound>("Click").ClickSound();
    component<Buttonclicksound>("Click").ClickSound();
    EXPECT_EQ(source("Click").plays(), 2);
    // Both clicks must land on the button's own source, even with another one in the scene.
    EXPECT_EQ(canvas_sources()[0]->plays(), 0) << "another object's click source";
}

TEST_F(ButtonclicksoundTest, AnObjectWithoutASourceIsALoggedErrorNotACrash) {
    enter();
    log_clear();
    // Called by name, the method reports its failure as false instead of letting it reach the
    // test.
    EXPECT_FALSE(call_method(component<Buttonclicksound>("Silent"), "ClickSound"));
    bool logged = false;
    // The error must name the object, so the faulty button can be found.
    for (const LogLine& l : log_lines()) logged |= l.level == LogLevel::error && l.text.find("Silent") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace furrow
