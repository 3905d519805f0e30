#include "platform/fields.hpp"

#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

namespace {

// Listeners of type "GameObject" act on the target object itself, as a button that opens or
// closes a panel does; "SetActive" is the one operation, with a fixed true or false (1 or 0).
constexpr std::string_view kObjectType = "GameObject";
constexpr std::string_view kSetActive = "SetActive";

}  // namespace

std::string listener_problem(const EventListener& l) {
    GameObject* target = l.target.get();
    if (!target) return "the listener's target is missing";
    if (l.type == kObjectType) {
        if (l.method != kSetActive) return "GameObject has no operation '" + l.method + "' (only SetActive)";
        if (!std::holds_alternative<int>(l.arg)) return "GameObject.SetActive takes a fixed true or false";
        return {};
    }
    const TypeInfo* info = TypeRegistry::instance().find(l.type);
    if (!info) return "unknown component type '" + l.type + "'";
    if (!target->get_component(l.type)) return "'" + target->name() + "' has no " + l.type;
    const MethodEntry* m = info->find_method(l.method);
    if (!m) return l.type + " has no operation '" + l.method + "'";
    Value converted;
    if (!std::holds_alternative<std::monostate>(l.arg) && !convert_arg(l.arg, m->arg, converted))
        return l.type + "." + l.method + " does not take " + value_to_string(l.arg);
    return {};
}

void UiEvent::invoke(const Value& dynamic_arg) const {
    // Copied first: a listener may change the event it was called from.
    std::vector<EventListener> copy = listeners;
    for (const EventListener& l : copy) {
        GameObject* target = l.target.get();
        if (!target) {
            log_error("UI event: the target of " + l.type + "." + l.method + " is missing");
            continue;
        }
        if (l.type == kObjectType) {
            if (l.method == kSetActive && std::holds_alternative<int>(l.arg)) target->set_active(std::get<int>(l.arg) != 0);
            else log_error("UI event: " + listener_problem(l));
            continue;
        }
        Component* c = target->get_component(l.type);
        if (!c) {
            log_error("UI event: '" + target->name() + "' has no " + l.type + " for " + l.method);
            continue;
        }
        call_method(*c, l.method, std::holds_alternative<std::monostate>(l.arg) ? dynamic_arg : l.arg);
    }
}

}  // namespace furrow
