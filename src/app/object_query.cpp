/*
 * Turns a line of text into a game object: a path, "#tag" or "@type", optionally followed by
 * dotted reference fields to walk along. evaluate does the walk, base_object finding the start and
 * follow taking one field at a time through ObjectQueries::look. query_object runs it anew on each
 * call. ObjectQueries::find keeps the answer together with the steps that led to it, and uses it
 * again only while the world's lookup version, the query text and a fresh look at each step all
 * agree.
 */
#include "app/object_query.hpp"

#include "platform/component_fields.hpp"
#include "platform/scene_builder.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

using Among = World::Among;

// For "/Farm/Barn/Door" first is "Farm" and rest is "Barn/Door". The test asks for a root that has
// the rest beneath it, so of several roots named "Farm" one without that child is passed over.
GameObject* by_path(const World& world, std::string_view path) {
    if (path.starts_with("/")) path.remove_prefix(1);
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    const std::vector<GameObject*>& named = world.index().named(first);
    GameObject* found = world.first_of(named, Among::active_first, [&](const GameObject& o) {
        return !o.transform().parent() && (rest.empty() || o.transform().find(rest) != nullptr);
    });
    if (found && !rest.empty()) found = &found->transform().find(rest)->game_object();
    // A single name that is no root: any object of that name.
    if (!found && rest.empty()) found = world.first_of(named, Among::active_first);
    return found;
}

// Writes error only on failure and leaves it alone on success, so a caller that tries twice has to
// clear the first message itself.
GameObject* base_object(const World& world, std::string_view base, std::string& error) {
    GameObject* o = nullptr;
    if (base.starts_with("#")) {
        std::string_view tag = base.substr(1);
        o = world.first_of(world.index().tagged(tag), Among::active_first);
        if (!o) error = "no object with tag '" + std::string(tag) + "'";
    } else if (base.starts_with("@")) {
        std::string_view type = base.substr(1);
        Component* c = world.first_component(world.index().of_type_name(type), Among::active_first);
        o = c ? &c->game_object() : nullptr;
        if (!o) error = "no object carries " + std::string(type);
    } else {
        o = by_path(world, base);
        if (!o) error = "no object at '" + std::string(base) + "'";
    }
    return o;
}

// The last visit of one field: whether there was one, whether it is a reference, and where the
// reference points.
class ReferenceReader final : public FieldVisitor {
public:
    explicit ReferenceReader(std::string_view field) : field_(field) {}
    bool found = false;
    bool is_reference = false;
    GameObject* target = nullptr;

    void visit(std::string_view name, bool&) override { other(name); }
    void visit(std::string_view name, int&) override { other(name); }
    void visit(std::string_view name, float&) override { other(name); }
    void visit(std::string_view name, std::string&) override { other(name); }
    void visit(std::string_view name, Vec2&) override { other(name); }
    void visit(std::string_view name, Vec3&) override { other(name); }
    void visit(std::string_view name, Color&) override { other(name); }
    void visit(std::string_view name, ListField&) override { other(name); }
    void visit(std::string_view name, UiEvent&) override { other(name); }
    void visit(std::string_view name, RefField& v) override {
        if (name != field_) return;
        // An empty reference still counts as found, which lets follow tell a field that is not set
        // from one that does not exist.
        found = is_reference = true;
        target = v.target_object();
    }

private:
    void other(std::string_view name) {
        if (name != field_) return;
        found = true;
        is_reference = false;
        target = nullptr;
    }
    std::string_view field_;
};

}  // namespace

// What following `field` from `o` reads: the first of its components (only `type`'s when given)
// that has a field of that name, whether it is a reference, and where it points.
ObjectQueries::Look ObjectQueries::look(GameObject& o, std::string_view type, std::string_view field) {
    for (const auto& c : o.components()) {
        if (!type.empty() && type != c->type_name()) continue;
        ReferenceReader reader(field);
        visit_all_fields(*c, reader);
        // The first component that has the field decides, even when its field is no reference; a
        // reference of the same name on a later component is not reached.
        if (!reader.found) continue;
        // Ids rather than pointers are handed back, so a look can be stored and compared later
        // even if the objects have gone since.
        return {c->id(), reader.is_reference, reader.target ? reader.target->id() : ObjectId{}};
    }
    return {};
}

namespace {

// Follows a reference field named `field` on the object's components (only `type`'s when given),
// noting in `steps` what it read.
GameObject* follow(GameObject& o, std::string_view type, std::string_view field, std::string& error,
                   std::vector<ObjectQueries::Step>* steps) {
    const ObjectQueries::Look seen = ObjectQueries::look(o, type, field);
    // Noted before any of the failures below, so that a failed answer is also checked again once
    // the field changes.
    if (steps) steps->push_back({o.id(), std::string(type), std::string(field), seen});
    auto* component = static_cast<Component*>(ObjectDb::get(seen.component));
    if (!component) {
        error = "'" + o.name() + "' has no reference field '" + std::string(field) + "'";
        return nullptr;
    }
    if (!seen.is_reference) {
        error = std::string(component->type_name()) + "." + std::string(field) + " is not a reference";
        return nullptr;
    }
    auto* target = static_cast<GameObject*>(ObjectDb::get(seen.target));
    if (!target) {
        error = std::string(component->type_name()) + "." + std::string(field) + " is not set";
        return nullptr;
    }
    // By its path, as a script names it.
    return by_path(World::current(), object_path(*target));
}

GameObject* evaluate(const World& world, std::string_view query, std::string& error,
                     std::vector<ObjectQueries::Step>* steps) {
    error.clear();
    if (query.empty()) {
        error = "empty object name";
        return nullptr;
    }
    // The whole text as a name first: object names may contain dots.
    if (GameObject* whole = base_object(world, query, error)) return whole;
    // The search starts at 1, so a dot in first place is taken as part of the name.
    std::size_t dot = query.find('.', 1);
    // With no fields to follow, error already holds what base_object said about the whole text.
    if (dot == std::string_view::npos) return nullptr;
    std::string_view base = query.substr(0, dot);
    // For "@Tractor.trailer.hitch" the base is "@Tractor", and "trailer" is looked for only on
    // components of type Tractor. The type is then cleared, so "hitch" may be on any component of
    // the next object.
    std::string_view type = base.starts_with("@") ? base.substr(1) : std::string_view{};
    GameObject* o = base_object(world, base, error);
    std::string_view fields = query.substr(dot + 1);
    while (o && !fields.empty()) {
        std::size_t next = fields.find('.');
        std::string_view field = fields.substr(0, next);
        o = follow(*o, type, field, error, steps);
        type = {};
        fields = next == std::string_view::npos ? std::string_view{} : fields.substr(next + 1);
    }
    // The failed try at the whole text left its message here, though the walk has now succeeded.
    if (o) error.clear();
    return o;
}

}  // namespace

GameObject* query_object(const World& world, std::string_view query, std::string& error) {
    return evaluate(world, query, error, nullptr);
}

GameObject* ObjectQueries::find(const World& world, const std::string& query, std::string& error) {
    const std::uint64_t version = world.lookup_version();
    // Answers are kept by the address of the query string, so a caller gains from them by passing
    // the same string object each time. The text is compared too, because another string may later
    // stand at that address or the same one may be changed.
    Answer& a = answers_[&query];
    bool holds = a.asked && a.version == version && a.query == query;
    // Each field read on the way is read again, so a reference that now points elsewhere ends the
    // answer even at an unchanged version. A query without fields has no steps and rests on the
    // version and text alone.
    for (std::size_t i = 0; holds && i < a.steps.size(); ++i) {
        const Step& s = a.steps[i];
        auto* from = static_cast<GameObject*>(ObjectDb::get(s.from));
        // If the object a step started from is gone, the answer fails here before look can touch
        // it.
        holds = from && look(*from, s.type, s.field) == s.seen;
    }
    if (!holds) {
        // evaluate only appends to the steps, so those of the old answer have to go first.
        a.steps.clear();
        a.found = evaluate(world, query, a.error, &a.steps);
        a.version = version;
        if (a.query != query) a.query = query;
        a.asked = true;
    }
    // Failures are kept like finds, so a repeated query that still fails reports the same message
    // without a new search.
    error = a.error;
    return a.found.get();
}

}  // namespace furrow
