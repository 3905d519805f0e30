#pragma once
// Engine objects and the handles that refer to them. Every GameObject and Component is an Object
// registered in one process-wide table; a Ref<T> holds a slot index and a generation, so a handle
// to a destroyed object reads as null instead of pointing at whatever took its slot.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace furrow {

/// Raised when a behaviour dereferences a null or stale handle. The engine catches it at the
/// callback boundary, logs it, and goes on with the next callback.
class MissingObjectError : public std::runtime_error {
public:
    explicit MissingObjectError(const std::string& what) : std::runtime_error(what) {}
};

struct ObjectId {
    std::uint32_t index = 0;  // 0 is never a live slot
    std::uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    /// Name of the engine or game type, as scene files and scripts spell it.
    virtual const char* type_name() const = 0;

private:
    ObjectId id_;
};

/// The table of live objects. Slots are reused with a bumped generation.
class ObjectDb {
public:
    static ObjectId add(Object* object);
    static void remove(ObjectId id);
    /// The live object for a handle, or null.
    static Object* get(ObjectId id) {
        auto& slots = table();
        if (id.index == 0 || id.index >= slots.size()) return nullptr;
        const Slot& s = slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static std::size_t live_count();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& table();
};

[[noreturn]] void throw_missing(const char* type);

/// A handle to an engine object of type T (GameObject or any component type).
template <class T>
class Ref {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.id()) {}

    /// The object, or null when it was destroyed or never set.
    T* get() const { return static_cast<T*>(ObjectDb::get(id_)); }
    /// The object; raises MissingObjectError when it is gone.
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* checked() const {
        T* object = get();
        if (!object) throw_missing(T::static_type_name());
        return object;
    }
    ObjectId id_;
};

}  // namespace furrow
