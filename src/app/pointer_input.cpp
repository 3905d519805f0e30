/*
 * Turns pointer presses, moves and releases into UI event calls, and holds the text being typed
 * into a field. down() hit-tests the layout, presses the target and stores a Held entry; move()
 * only marks that entry, flush() sends the gathered drag, and up() drops the entry and releases
 * the target. The UI calls answer with a problem text, so an empty string means the call went
 * through, and only then does the recorder hear of it. focused_ and edit_text_ go together: up()
 * sets both, commit() and cancel_edit() clear both.
 */
#include "app/pointer_input.hpp"

#include <algorithm>

#include "app/input_recorder.hpp"
#include "platform/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/pointer_target.hpp"
#include "platform/ui/ui_events.hpp"
#include "render/view/ui_hit_test.hpp"

namespace furrow {
namespace {

// Buttons ignore drags; anything else that takes pointers (sliders, triggers, sticks) follows them.
bool follows_drags(const GameObject& o) {
    for (const auto& c : o.components()) {
        auto* b = dynamic_cast<const Behaviour*>(c.get());
        if (dynamic_cast<const PointerTarget*>(c.get()) && !dynamic_cast<const Button*>(c.get()) && b && b->enabled())
            return true;
    }
    return false;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts as
// one.
std::size_t code_points(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

// A pointer has at most one entry, because down() releases an old one before it adds the new.
std::vector<PointerInput::Held>::iterator PointerInput::find(int pointer) {
    return std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == pointer; });
}

bool PointerInput::holds(int pointer) const {
    return std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == pointer && h.target; });
}

void PointerInput::down(const UiLayout& layout, int pointer, Vec2 point, InputRecorder* recorder) {
    if (auto it = find(pointer); it != held_.end()) up(pointer, point, recorder);  // a lost release
    UiHit hit = hit_test(layout, point);
    // Typed text is handed over before the new press, also when the press hits nothing; pressing
    // the focused field itself keeps the edit going.
    if (focused_ && hit.target != focused_.get()) commit(recorder);
    if (!hit.target) return;
    GameObject& target = *hit.target;
    // A refused press leaves no entry, so later moves and the release of this pointer do nothing.
    if (!ui_press(target, pointer).empty()) return;
    if (recorder) recorder->ui("press", target);
    Held held{pointer, Ref<GameObject>(&target), hit.widget, follows_drags(target)};
    held.point = point;
    // A control that follows drags takes the press point at once: a slider's value jumps there, a
    // wheel or a stick learns where the finger starts.
    if (held.drags && ui_drag(target, hit.position.x, hit.position.y, pointer).empty() && recorder)
        recorder->drag(target, hit.position);
    held_.push_back(held);
}

void PointerInput::move(int pointer, Vec2 point) {
    auto it = find(pointer);
    if (it == held_.end() || !it->drags || it->point == point) return;
    it->point = point;
    it->moved = true;
}

void PointerInput::send_drag(Held& held, const UiLayout* layout, InputRecorder* recorder) {
    held.moved = false;
    GameObject* target = held.target.get();
    if (!target) return;
    // up() passes no layout, so its last drag is measured against the widget's place as last seen.
    if (layout)
        if (const LaidOutWidget* w = layout->find(*target)) held.widget = *w;
    Vec2 at = held.widget.normalised(held.point);
    if (ui_drag(*target, at.x, at.y, held.pointer).empty() && recorder) recorder->drag(*target, at);
}

void PointerInput::up(int pointer, Vec2 point, InputRecorder* recorder) {
    auto it = find(pointer);
    if (it == held_.end()) return;
    // The entry is copied and erased before any UI call, since the erase invalidates the iterator.
    Held held = *it;
    held_.erase(it);
    // A drag still waiting for flush() goes out before the release, so the control ends at the
    // last moved point.
    if (held.moved) send_drag(held, nullptr, recorder);
    GameObject* target = held.target.get();
    if (!target || !ui_release(*target, pointer).empty()) return;
    if (recorder) recorder->ui("release", *target);
    // A click (released over the field) starts typing into it.
    auto* field = target->get_component<InputField>();
    // While a field is being edited, another click on it must not reload edit_text_ and lose what
    // was typed.
    if (field && field->enabled() && field->interactable && held.widget.contains(point) && !focused_) {
        focused_ = Ref<GameObject>(target);
        edit_text_ = field->text;
    }
}

void PointerInput::flush(const UiLayout& layout, InputRecorder* recorder) {
    for (Held& h : held_)
        if (h.moved) send_drag(h, &layout, recorder);
}

// Each up() erases its entry, which ends the loop. The point lies outside the window, so a field
// inside it does not take this for a click and gain focus.
void PointerInput::release_all(InputRecorder* recorder) {
    while (!held_.empty()) up(held_.back().pointer, {-1.0f, -1.0f}, recorder);
}

void PointerInput::text_input(std::string_view utf8) {
    GameObject* o = focused_.get();
    auto* field = o ? o->get_component<InputField>() : nullptr;
    if (!field) return;
    // Appends whole code points, testing the limit before each, so a long paste is cut between
    // characters. A limit of 0 or less means none.
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = 1;
        while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
        if (field->character_limit > 0 && code_points(edit_text_) >= static_cast<std::size_t>(field->character_limit))
            break;
        edit_text_.append(utf8.substr(i, n));
        i += n;
    }
}

// Pops continuation bytes until the lead byte has gone too: a three-byte "€" takes three pops.
void PointerInput::backspace() {
    while (!edit_text_.empty()) {
        bool continuation = (static_cast<unsigned char>(edit_text_.back()) & 0xC0) == 0x80;
        edit_text_.pop_back();
        if (!continuation) break;
    }
}

void PointerInput::commit(InputRecorder* recorder) {
    // The object is fetched before the focus is dropped, and edit_text_ is cleared last because
    // ui_type and the recorder still read it.
    GameObject* o = focused_.get();
    focused_.reset();
    if (o && ui_type(*o, edit_text_).empty() && recorder) recorder->type(*o, edit_text_);
    edit_text_.clear();
}

void PointerInput::cancel_edit() {
    focused_.reset();
    edit_text_.clear();
}

}  // namespace furrow
