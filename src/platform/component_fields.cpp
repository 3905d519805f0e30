/*
 * Turns a component's fields into JSON and back by sending different visitors through one walk,
 * visit_all_fields. Reading hands that walk a JSON writer, either for the whole component or
 * behind a filter that lets one field through. Writing first reads the component to learn whether
 * the field exists, then sends a JSON reader holding just that field through the same walk. The
 * settings of a GameObject go through no visitor and are handled by name.
 */
#include "platform/component_fields.hpp"

#include "platform/behaviour.hpp"
#include "platform/scene_builder.hpp"

namespace furrow {

void visit_all_fields(Component& component, FieldVisitor& v) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        // The visitor gets a copy, since the flag has to be changed through set_enabled. Comparing
        // afterwards keeps a visitor that merely reads from calling the setter.
        bool enabled = b->enabled();
        v("enabled", enabled);
        if (enabled != b->enabled()) b->set_enabled(enabled);
    }
    component.fields(v);
}

namespace {

// A reference without a target still yields the "ref" key, with null as its value, so the shape is
// the same in both cases.
Json encode_path(const RefField& f) {
    GameObject* o = f.target_object();
    return Json{{"ref", o ? Json(object_path(*o)) : Json(nullptr)}};
}

}  // namespace

Json fields_to_json(Component& component) {
    Json out = Json::object();
    JsonFieldWriter writer(out, encode_path);
    visit_all_fields(component, writer);
    return out;
}

namespace {

// Passes on only the visits of one field.
class OneFieldWriter final : public FieldVisitor {
public:
    // Keeps a view of the field name, so the caller's text must outlive the writer; field_to_json
    // uses it within one call.
    OneFieldWriter(std::string_view field, Json& out) : field_(field), writer_(out, encode_path) {}
    bool found() const { return found_; }

    void visit(std::string_view name, bool& v) override { pass(name, v); }
    void visit(std::string_view name, int& v) override { pass(name, v); }
    void visit(std::string_view name, float& v) override { pass(name, v); }
    void visit(std::string_view name, std::string& v) override { pass(name, v); }
    void visit(std::string_view name, Vec2& v) override { pass(name, v); }
    void visit(std::string_view name, Vec3& v) override { pass(name, v); }
    void visit(std::string_view name, Color& v) override { pass(name, v); }
    void visit(std::string_view name, RefField& v) override { pass(name, v); }
    void visit(std::string_view name, ListField& v) override { pass(name, v); }
    void visit(std::string_view name, UiEvent& v) override { pass(name, v); }

private:
    // A template, so that each overload reaches the JSON writer's visit with its own static type.
    template <class T>
    void pass(std::string_view name, T& v) {
        if (name != field_) return;
        found_ = true;
        writer_.visit(name, v);
    }
    std::string_view field_;
    JsonFieldWriter writer_;
    bool found_ = false;
};

}  // namespace

std::optional<Json> field_to_json(Component& component, std::string_view field) {
    Json out = Json::object();
    OneFieldWriter writer(field, out);
    visit_all_fields(component, writer);
    // The flag separates a missing field from one whose JSON value is null.
    if (!writer.found()) return std::nullopt;
    return std::move(out[std::string(field)]);
}

Json object_to_json(const GameObject& object) {
    return Json{{"name", object.name()},
                {"tag", object.tag()},
                {"layer", object.layer()},
                {"active", object.active_self()},
                {"active_in_scene", object.active_in_hierarchy()}};
}

std::string write_field(Component& component, std::string_view field, const Json& value,
                        const std::function<GameObject*(std::string_view)>& resolve) {
    Json current = fields_to_json(component);
    auto it = current.find(std::string(field));
    if (it == current.end()) return std::string(component.type_name()) + " has no field '" + std::string(field) + "'";
    Json in = Json::object();
    in[std::string(field)] = value;
    auto decode_ref = [&](const Json& j, RefField& f) -> std::string {
        // Both JSON null and the text "null" clear the reference, so an object whose path is
        // "null" cannot be named here.
        if (j.is_null() || (j.is_string() && j.get<std::string>() == "null")) {
            f.assign(nullptr);
            return {};
        }
        if (!j.is_string()) return "a reference is an object path, found " + j.dump();
        GameObject* target = resolve(j.get<std::string>());
        if (!target) return "no object at '" + j.get<std::string>() + "'";
        // The object exists but the field refused it, so the message names the type the field
        // wanted.
        if (!f.assign(target)) return "'" + j.get<std::string>() + "' has no " + f.target_type();
        return {};
    };
    // Unlike decode_ref, this has no way to clear: a JSON null ends as "no object at null".
    auto decode_target = [&](const Json& j, std::string& err) -> GameObject* {
        GameObject* target = j.is_string() ? resolve(j.get<std::string>()) : nullptr;
        if (!target) err = "no object at " + j.dump();
        return target;
    };
    JsonFieldReader reader(in, decode_ref, decode_target);
    visit_all_fields(component, reader);
    return reader.error();
}

// Each branch tests the JSON type before converting, so a layer given as 3.0 or "3" is refused.
// Unknown names and wrong types share the last branch and change nothing.
std::string write_object_field(GameObject& object, std::string_view field, const Json& value) {
    if (field == "name" && value.is_string())
        object.set_name(value.get<std::string>());
    else if (field == "tag" && value.is_string())
        object.set_tag(value.get<std::string>());
    else if (field == "layer" && value.is_number_integer())
        object.set_layer(value.get<int>());
    else if (field == "active" && value.is_boolean())
        object.set_active(value.get<bool>());
    else
        return "GameObject field '" + std::string(field) + "' cannot be set to " + value.dump();
    return {};
}

}  // namespace furrow
