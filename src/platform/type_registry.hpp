#pragma once
// Component types by name: how to make one, and the operations callable by name (method tables).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/value.hpp"

namespace furrow {

class Behaviour;
class Component;
class GameObject;

enum class ArgKind { none, integer, real, text, object };

struct MethodEntry {
    std::string name;
    ArgKind arg = ArgKind::none;
    std::function<void(Component&, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    bool is_behaviour = false;
    std::function<std::unique_ptr<Component>()> create;  // empty for types a scene may not add
    std::vector<MethodEntry> methods;
    std::unordered_map<std::string, std::size_t> method_index;

    const MethodEntry* find_method(std::string_view method) const;
};

/// Converts a call argument to the parameter's kind; false when it cannot (a string for an int).
bool convert_arg(const Value& in, ArgKind kind, Value& out);
GameObject* value_object(const Value& v);

/// A behaviour class's operations, registered once: name → member function with no argument or
/// one int, float, string or object argument.
template <class T>
class MethodTable {
public:
    explicit MethodTable(TypeInfo& info) : info_(info) {}

    void add(std::string name, void (T::*fn)()) {
        put(std::move(name), ArgKind::none, [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); });
    }
    void add(std::string name, void (T::*fn)(int)) {
        put(std::move(name), ArgKind::integer,
            [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<int>(v)); });
    }
    void add(std::string name, void (T::*fn)(float)) {
        put(std::move(name), ArgKind::real,
            [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<float>(v)); });
    }
    void add(std::string name, void (T::*fn)(const std::string&)) {
        put(std::move(name), ArgKind::text,
            [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<std::string>(v)); });
    }
    void add(std::string name, void (T::*fn)(GameObject*)) {
        put(std::move(name), ArgKind::object,
            [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(value_object(v)); });
    }
    /// A question. Called by name its answer goes nowhere; one a tester asks logs it itself.
    void add(std::string name, bool (T::*fn)()) {
        put(std::move(name), ArgKind::none, [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); });
    }

private:
    void put(std::string name, ArgKind kind, std::function<void(Component&, const Value&)> call) {
        info_.method_index[name] = info_.methods.size();
        info_.methods.push_back({std::move(name), kind, std::move(call)});
    }
    TypeInfo& info_;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    /// Registers T under T::static_type_name(), with its method table when T declares one.
    template <class T>
    void add() {
        TypeInfo& info = types_[T::static_type_name()];
        if (!info.name.empty()) return;  // already registered
        info.name = T::static_type_name();
        info.is_behaviour = std::is_base_of_v<Behaviour, T>;
        if constexpr (std::is_default_constructible_v<T>) info.create = [] { return std::make_unique<T>(); };
        if constexpr (requires(MethodTable<T>& m) { T::methods(m); }) {
            MethodTable<T> table(info);
            T::methods(table);
        }
    }

    const TypeInfo* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::unordered_map<std::string, TypeInfo> types_;
};

/// Calls a registered operation on a component. An unknown name or an argument of the wrong kind
/// is a logged error; a missing-object error inside the operation is logged too. True when it ran.
bool call_method(Component& target, std::string_view method, const Value& arg = {});

}  // namespace furrow
