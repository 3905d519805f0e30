#pragma once
// The horse-cart yard (fixture scene "Cart") in a fresh world, and the moves the goods tests share:
// the horse or the player put at a place and left there for physics steps of 0.02 s.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "levels/ui_handler.hpp"
#include "platform/log.hpp"
#include "platform/minimap_marker.hpp"
#include "platform/world.hpp"
#include "tasks/cart_objeccts_manager.hpp"

namespace furrow {

inline constexpr float kStep = 0.02f;  // one physics step per frame

// Places in the yard, along x.
inline const Vec3 kRiver{-20, 1, 0}, kHome{-10, 1, 0}, kPickZone{0, 1, 0}, kCartTrigger{10, 1, 0},
    kDropZone{20, 1, 0}, kAway{0, 1, -30};

class CartYard {
public:
    explicit CartYard(int level) {
        log_set_echo(false);
        log_clear();
        register_game_types();
        w.prefs().set_int(kLevelNo, level);
        load();
    }

    void load() {
        w.load_scene("Cart");
        steps(2);
    }

    GameObject& object(const std::string& path) {
        GameObject* o = w.find_path(path, true);
        if (!o) throw MissingObjectError("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return object(path).active_in_hierarchy(); }
    CartObjecctsManager& zone(const std::string& name) { return *object(name).get_component<CartObjecctsManager>(); }
    MinimapMarker& marker(const std::string& name) { return *object(name).get_component<MinimapMarker>(); }
    UIHandler& ui() { return *object("Canvas").get_component<UIHandler>(); }
    /// Completion and time-over sequences started on the level controller and still running.
    std::size_t outcomes_running() { return ui().running_sequences(); }

    void steps(int n) {
        for (int i = 0; i < n; ++i) w.frame(kStep);
    }
    void seconds(double s) { steps(static_cast<int>(std::lround(s / kStep))); }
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

    World w{FURROW_TEST_FIXTURES "/goods"};
};

}  // namespace furrow
