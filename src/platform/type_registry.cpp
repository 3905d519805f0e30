/*
 * Looks up component types and their operations by name, and runs an operation with a loosely
 * typed argument. call_method() finds the type, then the method, converts the argument to the kind
 * the method declares and only then calls it. Failures along the way are logged and returned as
 * false, so a bad name or argument doesn't throw at the caller.
 */
#include "platform/type_registry.hpp"

#include <algorithm>

#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {

const MethodEntry* TypeInfo::find_method(std::string_view method) const {
    auto it = method_index.find(std::string(method));
    // If a name was added twice, the index holds the later entry. The pointer is good until
    // another method is added to this type.
    return it == method_index.end() ? nullptr : &methods[it->second];
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    // Map elements stay put when the table grows, so this pointer survives later registrations.
    return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : types_) out.push_back(name);
    // Hash order is arbitrary; sorting makes the list repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

GameObject* value_object(const Value& v) {
    // An id that belongs to something other than a GameObject gives null.
    if (auto* id = std::get_if<ObjectId>(&v)) return dynamic_cast<GameObject*>(ObjectDb::get(*id));
    return nullptr;
}

// On success `out` holds exactly the alternative that the MethodTable wrappers take out with
// std::get. An empty value becomes the kind's zero, and on failure `out` is left alone.
bool convert_arg(const Value& in, ArgKind kind, Value& out) {
    switch (kind) {
        case ArgKind::none:
            out = std::monostate{};
            return true;
        case ArgKind::integer:
            if (std::holds_alternative<std::monostate>(in)) out = 0;
            else if (auto* i = std::get_if<int>(&in)) out = *i;
            else if (auto* f = std::get_if<float>(&in)) out = static_cast<int>(*f);
            else return false;
            return true;
        case ArgKind::real:
            if (std::holds_alternative<std::monostate>(in)) out = 0.0f;
            else if (auto* f = std::get_if<float>(&in)) out = *f;
            else if (auto* i = std::get_if<int>(&in)) out = static_cast<float>(*i);
            else return false;
            return true;
        case ArgKind::text:
            if (std::holds_alternative<std::monostate>(in)) out = std::string();
            else if (auto* s = std::get_if<std::string>(&in)) out = *s;
            else return false;
            return true;
        case ArgKind::object:
            if (std::holds_alternative<std::monostate>(in)) out = ObjectId{};
            else if (auto* id = std::get_if<ObjectId>(&in)) out = *id;
            else return false;
            return true;
    }
    return false;
}

bool call_method(Component& target, std::string_view method, const Value& arg) {
    const TypeInfo* info = TypeRegistry::instance().find(target.type_name());
    const MethodEntry* m = info ? info->find_method(method) : nullptr;
    std::string where = target.game_object().name() + "." + target.type_name() + "." + std::string(method);
    if (!m) {
        log_error("no operation " + where + " (" + std::string(target.type_name()) + " has no method of that name)");
        return false;
    }
    Value converted;
    if (!convert_arg(arg, m->arg, converted)) {
        log_error(where + " was called with " + value_to_string(arg) + ", which it does not take");
        return false;
    }
    if (auto* b = dynamic_cast<Behaviour*>(&target); b && World::exists()) {
        bool ok = true;
        World::current().guard(*b, method, [&] {
            // False during the call and true only after it returns, so an exception that guard()
            // absorbs still shows as failure.
            ok = false;
            m->call(target, converted);
            ok = true;
        });
        return ok;
    }
    // Other components, or behaviours with no world, have no guard, so exceptions are caught here.
    try {
        m->call(target, converted);
    } catch (const std::exception& e) {
        log_error(where + ": " + e.what());
        return false;
    }
    return true;
}

}  // namespace furrow
