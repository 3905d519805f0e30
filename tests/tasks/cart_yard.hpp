#pragma once
// The horse-cart yard (fixture scene "Cart") in a fresh world, and the moves the goods tests share:
// the horse or the player put at a place and left there for physics steps of 0.02 s.

#include <algorithm>
#include <string>

#include "core/preference_keys.hpp"
#include "helpers/scene_fixture.hpp"
#include "levels/ui_handler.hpp"
#include "platform/minimap_marker.hpp"
#include "tasks/cart_objeccts_manager.hpp"

namespace furrow {

inline constexpr float kStep = SceneFixture::kPhysicsStep;  // one physics step per frame

// Places in the yard, along x.
inline const Vec3 kRiver{-20, 1, 0}, kHome{-10, 1, 0}, kPickZone{0, 1, 0}, kCartTrigger{10, 1, 0},
    kDropZone{20, 1, 0}, kAway{0, 1, -30};

class CartYard : public SceneFixture {
public:
    explicit CartYard(int level) : SceneFixture(FURROW_TEST_FIXTURES "/goods", kStep) {
        log_set_echo(false);
        w.prefs().set_int(kLevelNo, level);
        load();
    }

    void load() { SceneFixture::load("Cart"); }

    CartObjecctsManager& zone(const std::string& name) { return component<CartObjecctsManager>(name); }
    MinimapMarker& marker(const std::string& name) { return component<MinimapMarker>(name); }
    UIHandler& ui() { return component<UIHandler>("Canvas"); }
    /// Completion and time-over sequences started on the level controller and still running.
    std::size_t outcomes_running() { return ui().running_sequences(); }

    /// Puts the object at a place and lets two physics steps report the contacts.
    void move(const std::string& who, Vec3 at) {
        object(who).transform().set_position(at);
        steps(2);
    }
    /// Log lines that read exactly `text`.
    static long lines_equal(const std::string& text) {
        const auto& lines = log_lines();
        return std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
    }
};

}  // namespace furrow
