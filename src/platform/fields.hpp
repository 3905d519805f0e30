#pragma once
// Field lists. Each component lists every field of its data model once, by its exact name; the
// same list serves scene loading, the automation interface's reads and writes, dumps and copies.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/value.hpp"

namespace furrow {

class GameObject;
class Component;
using Color = glm::vec4;

/// A reference field seen without its type: what it points at, and how to point it elsewhere.
class RefField {
public:
    virtual ~RefField() = default;
    /// The type the field holds ("GameObject", "Text", ...).
    virtual const char* target_type() const = 0;
    virtual ObjectId id() const = 0;
    virtual void set_id(ObjectId id) = 0;
    /// The object the reference lives on (for components, their owner), or null.
    virtual GameObject* target_object() const = 0;
    /// Points the field at `object` (or at its component of the field's type). False when the
    /// object lacks such a component; null clears the field.
    virtual bool assign(GameObject* object) = 0;
};

class FieldVisitor;

/// A list field seen without its element type.
class ListField {
public:
    virtual ~ListField() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t n) = 0;
    /// Visits element i as a field named `name`.
    virtual void element(std::size_t i, FieldVisitor& v, std::string_view name) = 0;
};

/// One listener of a UI event: an operation of a component on a target object, with an optional
/// fixed argument. Without a fixed argument the event's own value (a slider's) is passed.
struct EventListener {
    Ref<GameObject> target;
    std::string type;
    std::string method;
    Value arg;
};

struct UiEvent {
    std::vector<EventListener> listeners;
    /// Calls every listener in order; a missing target or unknown operation is logged and skipped.
    void invoke(const Value& dynamic_arg = {}) const;
};

/// Why a listener cannot be called (no such component on its target, no such operation, an
/// argument of the wrong kind), or "" when it can.
std::string listener_problem(const EventListener& listener);

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void visit(std::string_view name, bool& v) = 0;
    virtual void visit(std::string_view name, int& v) = 0;
    virtual void visit(std::string_view name, float& v) = 0;
    virtual void visit(std::string_view name, std::string& v) = 0;
    virtual void visit(std::string_view name, Vec2& v) = 0;
    virtual void visit(std::string_view name, Vec3& v) = 0;
    virtual void visit(std::string_view name, Color& v) = 0;
    virtual void visit(std::string_view name, RefField& v) = 0;
    virtual void visit(std::string_view name, ListField& v) = 0;
    virtual void visit(std::string_view name, UiEvent& v) = 0;

    template <class T>
    void operator()(std::string_view name, T& v);
};

namespace detail {

template <class T>
class RefFieldOf final : public RefField {
public:
    explicit RefFieldOf(Ref<T>& ref) : ref_(ref) {}
    const char* target_type() const override { return T::static_type_name(); }
    ObjectId id() const override { return ref_.id(); }
    void set_id(ObjectId id) override;
    GameObject* target_object() const override;
    bool assign(GameObject* object) override;

private:
    Ref<T>& ref_;
};

template <class T>
class ListFieldOf final : public ListField {
public:
    explicit ListFieldOf(std::vector<T>& list) : list_(list) {}
    std::size_t size() const override { return list_.size(); }
    void resize(std::size_t n) override { list_.resize(n); }
    void element(std::size_t i, FieldVisitor& v, std::string_view name) override { v(name, list_[i]); }

private:
    std::vector<T>& list_;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

}  // namespace detail

template <class T>
void FieldVisitor::operator()(std::string_view name, T& v) {
    if constexpr (detail::IsRef<T>::value) {
        detail::RefFieldOf<typename T::element_type> f(v);
        visit(name, static_cast<RefField&>(f));
    } else if constexpr (detail::IsVector<T>::value) {
        static_assert(!std::is_same_v<typename T::value_type, bool>, "use std::vector<int> for flag lists");
        detail::ListFieldOf<typename T::value_type> f(v);
        visit(name, static_cast<ListField&>(f));
    } else {
        visit(name, v);
    }
}

}  // namespace furrow
