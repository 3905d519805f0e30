/*
 * Moves a keyboard focus among the buttons a pointer could click, and clicks the focused one.
 * key_down turns away keys that do not navigate or that work a control now on screen, then has
 * update drop a stale focus, and only then clicks or asks move_focus where to go. Both update and
 * move_focus build the candidate list afresh from the layout, so the layout passed in has to match
 * the world as it stands.
 */
#include "app/menu_focus.hpp"

#include <algorithm>
#include <cmath>

#include "app/input_recorder.hpp"
#include "platform/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/world.hpp"
#include "render/view/ui_hit_test.hpp"

namespace furrow {
namespace {

// Sideways distance counts this much more than distance along the arrow, so the button straight
// ahead wins over a nearer one off to the side.
constexpr float kSidewaysWeight = 2.0f;

Vec2 screen_centre(const LaidOutWidget& w) { return w.transform.apply(w.rect.centre()); }

bool can_focus(const LaidOutWidget& w, const UiLayout& layout) {
    const Button* b = w.object->get_component<Button>();
    if (!b || !b->enabled() || !b->interactable || !w.object->active_in_hierarchy()) return false;
    return hit_test(layout, screen_centre(w)).target == w.object;
}

}  // namespace

// The pointers returned point into layout.widgets, so they last only as long as that list is left
// alone.
std::vector<const LaidOutWidget*> focus_candidates(const UiLayout& layout) {
    std::vector<const LaidOutWidget*> all;
    // Raised only by buttons that can take focus, so a higher canvas with nothing to press does
    // not take the keys from the one below.
    int top = -1;
    for (const LaidOutWidget& w : layout.widgets) {
        if (!can_focus(w, layout)) continue;
        all.push_back(&w);
        top = std::max(top, w.canvas);
    }
    std::erase_if(all, [&](const LaidOutWidget* w) { return w->canvas != top; });
    return all;
}

GameObject* move_focus(const UiLayout& layout, const GameObject* current, FocusMove move) {
    std::vector<const LaidOutWidget*> all = focus_candidates(layout);
    if (all.empty()) return nullptr;
    auto at = std::find_if(all.begin(), all.end(), [&](const LaidOutWidget* w) { return w->object == current; });
    if (at == all.end()) return all.front()->object;
    const std::size_t i = static_cast<std::size_t>(at - all.begin()), n = all.size();
    if (move == FocusMove::next) return all[(i + 1) % n]->object;
    // Adding n before taking 1 keeps the unsigned index from passing below zero: with three
    // buttons, 0 goes to (0 + 3 - 1) % 3 = 2.
    if (move == FocusMove::previous) return all[(i + n - 1) % n]->object;

    Vec2 dir = move == FocusMove::left    ? Vec2{-1.0f, 0.0f}
               : move == FocusMove::right ? Vec2{1.0f, 0.0f}
               : move == FocusMove::up    ? Vec2{0.0f, 1.0f}
                                          : Vec2{0.0f, -1.0f};
    Vec2 from = screen_centre(**at);
    GameObject* best = (*at)->object;
    float best_score = 0.0f;
    for (const LaidOutWidget* w : all) {
        if (w == *at) continue;
        Vec2 d = screen_centre(*w) - from;
        float ahead = d.x * dir.x + d.y * dir.y;
        if (ahead < 0.5f) continue;  // behind, or level with it
        // The cross product with the unit arrow gives the distance off its line. A button 100
        // straight ahead scores 100; one 40 ahead and 50 aside scores 40 + 2 * 50 = 140 and loses.
        float sideways = std::fabs(d.x * dir.y - d.y * dir.x);
        float score = ahead + kSidewaysWeight * sideways;
        // While best is still the current button nothing has been scored yet, so the first one
        // that qualifies is taken; on a tie the earlier one stays.
        if (best == (*at)->object || score < best_score) best = w->object, best_score = score;
    }
    return best;
}

bool key_holds_control(const World& world, std::string_view key, std::span<const KeyBinding> bindings) {
    for (const KeyBinding& b : bindings) {
        if (b.input != key || (b.action != KeyAction::hold && !is_walk(b.action))) continue;
        // An absent or hidden target does not end the search, since one key may have several
        // bindings: "Up" works both "Race" and "Joystick".
        if (const GameObject* o = world.find(b.target); o && o->active_in_hierarchy()) return true;
    }
    return false;
}

bool MenuFocus::key_down(World& world, const UiLayout& layout, std::string_view name, bool shift,
                         InputRecorder* recorder) {
    bool arrow = name == "Left" || name == "Right" || name == "Up" || name == "Down";
    bool press = name == "Return" || name == "Keypad Enter" || name == "Space";
    if (!(arrow || press || name == "Tab") || key_holds_control(world, name, bindings_)) return false;
    update(world, layout);
    if (press) {
        GameObject* o = focused_.get();
        // With nothing focused the key is not taken, so the caller may still pass it on to the
        // game.
        if (!o) return false;
        if (ui_click(*o).empty() && recorder) recorder->ui("click", *o);
        return true;
    }
    FocusMove move = name == "Left"    ? FocusMove::left
                     : name == "Right" ? FocusMove::right
                     : name == "Up"    ? FocusMove::up
                     : name == "Down"  ? FocusMove::down
                     : shift           ? FocusMove::previous
                                       : FocusMove::next;
    GameObject* to = move_focus(layout, focused_.get(), move);
    if (!to) return false;
    focused_ = to;
    return true;
}

void MenuFocus::update(World& world, const UiLayout& layout) {
    const Scene* scene = &world.active_scene();
    // The old pointer is only compared, never followed. The name is checked as well because a new
    // scene can be given the address of the old one.
    if (scene != scene_ || scene_name_ != scene->name()) {
        scene_ = scene;
        scene_name_ = scene->name();
        focused_ = {};
    }
    GameObject* o = focused_.get();
    if (!o) return;
    std::vector<const LaidOutWidget*> all = focus_candidates(layout);
    if (std::none_of(all.begin(), all.end(), [&](const LaidOutWidget* w) { return w->object == o; })) focused_ = {};
}

}  // namespace furrow
