#pragma once
// Components: the parts an object is made of. Behaviours (behaviour.hpp) are components with
// callbacks; the transform and the widget, audio and physics models are components too.

#include <cstddef>
#include <vector>

#include "platform/fields.hpp"
#include "platform/object.hpp"

namespace furrow {

class GameObject;
class ObjectIndex;
class Transform;

/// Declares a component type's name, as scene files and scripts spell it.
#define FURROW_TYPE(Name)                                        \
public:                                                          \
    static const char* static_type_name() { return #Name; }      \
    const char* type_name() const override { return #Name; }     \
                                                                 \
private:

class Component : public Object {
public:
    static const char* static_type_name() { return "Component"; }

    GameObject& game_object() const { return *owner_; }
    Transform& transform() const;
    /// Every field of the component's data model, by its exact name.
    virtual void fields(FieldVisitor&) {}
    /// Why the settings a scene file gave cannot stand ("field 'tracks[1]': ..."), or "". The
    /// scene builder asks once every object of the scene is built and this one's fields are read.
    virtual std::string load_problem() const { return {}; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class ObjectIndex;
    GameObject* owner_ = nullptr;
    std::size_t type_slot_ = 0;  // its place in the world's index of its type
    std::vector<Component*>* type_list_ = nullptr;  // and that index's list
};

}  // namespace furrow
