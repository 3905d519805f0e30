/*
 * Gives each Object a slot in one process-wide table on construction and takes it back on
 * destruction. Freed slots go on a stack, so the last one freed is the first reused.
 */
#include "platform/object.hpp"

namespace furrow {
namespace {
std::vector<std::uint32_t>& free_slots() {
    static std::vector<std::uint32_t> free;
    return free;
}
std::size_t& live() {
    static std::size_t n = 0;
    return n;
}
}  // namespace

Object::Object() : id_(ObjectDb::add(this)) {}
Object::~Object() { ObjectDb::remove(id_); }

std::vector<ObjectDb::Slot>& ObjectDb::table() {
    static std::vector<Slot> slots(1);  // slot 0 stays empty
    return slots;
}

ObjectId ObjectDb::add(Object* object) {
    auto& slots = table();
    auto& free = free_slots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    ++live();
    return {index, slots[index].generation};
}

void ObjectDb::remove(ObjectId id) {
    auto& slots = table();
    // A second remove with the same id stops here, since the first one changed the generation.
    if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    slots[id.index].object = nullptr;
    // An id of slot 5, generation 1 stops matching once the slot holds 2, even after reuse.
    ++slots[id.index].generation;
    free_slots().push_back(id.index);
    --live();
}

std::size_t ObjectDb::live_count() { return live(); }

void throw_missing(const char* type) {
    throw MissingObjectError(std::string("missing ") + type + ": the reference is not set or the object was destroyed");
}

}  // namespace furrow
