/*
 * Delivers pointer input and typing to the components of one object. Each delivering call first
 * selects the components that take input, or returns the reason why there are none, then runs
 * their handlers in turn behind an error guard. A static list of holds, shared by the pointer
 * calls, records which pointer is down on which object; it decides whether a press is new and
 * whether a release also clicks. Handlers may destroy or disable anything, so targets are checked
 * again before their call.
 */
#include "platform/ui/ui_events.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/pointer_target.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Which pointer holds which object. Ids, not pointers: a held object may be destroyed meanwhile.
struct Hold {
    ObjectId target;
    int pointer;
};

std::vector<Hold>& holds() {
    static std::vector<Hold> list;
    return list;
}

bool holding(ObjectId target, int pointer) {
    const auto& list = holds();
    return std::any_of(list.begin(), list.end(), [&](const Hold& h) { return h.target == target && h.pointer == pointer; });
}

void hold(ObjectId target, int pointer) {
    // A destroyed object can no longer be passed to ui_release, so its holds are swept out here,
    // or they would pile up.
    std::erase_if(holds(), [](const Hold& h) { return ObjectDb::get(h.target) == nullptr; });
    if (!holding(target, pointer)) holds().push_back({target, pointer});
}

void let_go(ObjectId target, int pointer) {
    std::erase_if(holds(), [&](const Hold& h) { return h.target == target && h.pointer == pointer; });
}

enum class Kind { pointer, input_field };

bool of_kind(Component& c, Kind kind) {
    return kind == Kind::pointer ? dynamic_cast<PointerTarget*>(&c) != nullptr : dynamic_cast<InputField*>(&c) != nullptr;
}

// Why this target takes no input now, or "".
std::string refusal(Component& c) {
    // Checked first, so a component that is both disabled and not interactable is reported as
    // disabled.
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->enabled())
        return std::string(c.type_name()) + " on '" + c.game_object().name() + "' is disabled";
    if (auto* t = dynamic_cast<PointerTarget*>(&c); t && !t->accepts_pointer())
        return std::string(c.type_name()) + " on '" + c.game_object().name() + "' is not interactable";
    return {};
}

// Looks at the hierarchy again because a handler may have deactivated the object after select
// passed it.
bool accepting(Component& c) { return c.game_object().active_in_hierarchy() && refusal(c).empty(); }

// The targets of the needed kind that take input, or a reason why there are none.
std::string select(GameObject& o, Kind kind, std::vector<Ref<Component>>& out) {
    if (!o.active_in_hierarchy()) return "'" + o.name() + "' is not active in the scene";
    std::string first_refusal;
    bool any = false;
    for (const auto& owned : o.components()) {
        Component& c = *owned;
        if (!of_kind(c, kind)) continue;
        any = true;
        std::string why = refusal(c);
        if (why.empty())
            out.emplace_back(&c);
        else if (first_refusal.empty())
            first_refusal = std::move(why);
    }
    if (!any) return "'" + o.name() + "' has no " + (kind == Kind::pointer ? "pointer target" : "InputField");
    // One accepting component is enough for success. If all refuse, the reason comes from the
    // first in component order.
    return out.empty() ? first_refusal : std::string();
}

// Runs one target's handler inside the engine's error boundary.
template <class F>
void guarded(Component& c, std::string_view callback, F&& fn) {
    // The world's guard needs a behaviour and an existing world; without either, the exception is
    // logged here instead.
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && World::exists()) {
        World::current().guard(*b, callback, fn);
        return;
    }
    try {
        fn();
    } catch (const std::exception& e) {
        log_error(c.game_object().name() + "." + c.type_name() + "." + std::string(callback) + ": " + e.what());
    }
}

// Sends one pointer event to each selected target still there (and still taking input, unless
// it is the pointer up that ends a press).
template <class F>
void deliver(const std::vector<Ref<Component>>& targets, std::string_view callback, bool only_accepting, F&& fn) {
    for (const Ref<Component>& r : targets) {
        Component* c = r.get();
        // An earlier handler in the same call may have destroyed or disabled this target.
        if (!c || (only_accepting && !accepting(*c))) continue;
        // Not null, since select let through only components that pass this same cast.
        auto* t = dynamic_cast<PointerTarget*>(c);
        guarded(*c, callback, [&] { fn(*t); });
    }
}

}  // namespace

std::string ui_click(GameObject& target) {
    std::vector<Ref<Component>> targets;
    if (std::string why = select(target, Kind::pointer, targets); !why.empty()) return why;
    // Copied now, because a handler may destroy the target before let_go needs its id.
    ObjectId id = target.id();
    PointerEvent e;
    deliver(targets, "pointer_down", true, [&](PointerTarget& t) { t.pointer_down(e); });
    // A control that stops being interactable in its pointer_down still gets this, so it isn't
    // left pressed, but it gets no click.
    deliver(targets, "pointer_up", false, [&](PointerTarget& t) { t.pointer_up(e); });
    deliver(targets, "click", true, [&](PointerTarget& t) { t.click(e); });
    // This also ends a hold that an earlier ui_press with pointer 0 left open.
    let_go(id, e.pointer);
    return {};
}

std::string ui_press(GameObject& target, int pointer) {
    std::vector<Ref<Component>> targets;
    if (std::string why = select(target, Kind::pointer, targets); !why.empty()) return why;
    if (holding(target.id(), pointer)) return {};
    // Recorded before the handlers run, so ui_is_held is already true inside them and a nested
    // press of the same pointer does nothing.
    hold(target.id(), pointer);
    PointerEvent e{{0.5f, 0.5f}, pointer};
    deliver(targets, "pointer_down", true, [&](PointerTarget& t) { t.pointer_down(e); });
    return {};
}

std::string ui_release(GameObject& target, int pointer) {
    std::vector<Ref<Component>> targets;
    // A refusal returns before let_go, so the pointer goes on holding the target.
    if (std::string why = select(target, Kind::pointer, targets); !why.empty()) return why;
    // Must be read before let_go erases the hold, or no release would ever click.
    bool was_held = holding(target.id(), pointer);
    let_go(target.id(), pointer);
    PointerEvent e{{0.5f, 0.5f}, pointer};
    deliver(targets, "pointer_up", false, [&](PointerTarget& t) { t.pointer_up(e); });
    if (was_held) deliver(targets, "click", true, [&](PointerTarget& t) { t.click(e); });
    return {};
}

std::string ui_drag(GameObject& target, float x, float y, int pointer) {
    // Finite positions outside 0..1 pass unchanged, so a drag may run past the widget's edge.
    if (!std::isfinite(x) || !std::isfinite(y)) return "a drag needs a finite position";
    std::vector<Ref<Component>> targets;
    if (std::string why = select(target, Kind::pointer, targets); !why.empty()) return why;
    PointerEvent e{{x, y}, pointer};
    // A drag without a press opens the hold itself, so a later release clicks too.
    if (!holding(target.id(), pointer)) {
        hold(target.id(), pointer);
        deliver(targets, "pointer_down", true, [&](PointerTarget& t) { t.pointer_down(e); });
    }
    deliver(targets, "drag", true, [&](PointerTarget& t) { t.drag(e); });
    return {};
}

std::string ui_type(GameObject& target, const std::string& text) {
    std::vector<Ref<Component>> targets;
    if (std::string why = select(target, Kind::input_field, targets); !why.empty()) return why;
    for (const Ref<Component>& r : targets) {
        Component* c = r.get();
        if (!c || !accepting(*c)) continue;
        // The static cast relies on select having kept only InputField components.
        guarded(*c, "type", [&] { static_cast<InputField*>(c)->type_text(text); });
    }
    return {};
}

bool ui_is_held(const GameObject& target, int pointer) { return holding(target.id(), pointer); }

}  // namespace furrow
