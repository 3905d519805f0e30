/*
 * Records the field values a component takes from JSON and plays them onto other components of the
 * same type. Both directions run through Component::fields: Recorder passes each visit to the JSON
 * reader and stores the decoded result, while Player walks the same list with a cursor over the
 * stored items. EachKind folds the visitor's overloads into one template, so taken_of and apply
 * can branch on the field's type. The tape keeps pointers into the JSON for references and event
 * targets, so that document has to outlive the tape and stay in place.
 */
#include "platform/field_tape.hpp"

#include <type_traits>

#include "platform/game_object.hpp"

namespace furrow {
namespace {

// A visitor that takes every kind of field with one member template, `Derived::take(name, v)`.
template <class Derived>
class EachKind : public FieldVisitor {
public:
    // Each overload passes its own static type on, so T in take is exactly the field kind;
    // taken_of and apply rely on this to pick their branch.
    void visit(std::string_view name, bool& v) override { self().take(name, v); }
    void visit(std::string_view name, int& v) override { self().take(name, v); }
    void visit(std::string_view name, float& v) override { self().take(name, v); }
    void visit(std::string_view name, std::string& v) override { self().take(name, v); }
    void visit(std::string_view name, Vec2& v) override { self().take(name, v); }
    void visit(std::string_view name, Vec3& v) override { self().take(name, v); }
    void visit(std::string_view name, Color& v) override { self().take(name, v); }
    void visit(std::string_view name, RefField& v) override { self().take(name, v); }
    void visit(std::string_view name, ListField& v) override { self().take(name, v); }
    void visit(std::string_view name, UiEvent& v) override { self().take(name, v); }

private:
    // The cast holds only while each subclass names itself as Derived.
    Derived& self() { return static_cast<Derived&>(*this); }
};

// Declared ahead because the two call each other: ElementRecorder::take needs taken_of, and
// taken_of makes an ElementRecorder for each list element, which also covers lists within lists.
template <class T>
FieldTape::Taken taken_of(const Json& raw, T& v);

// What one element of a list field holds, once the reader has decoded it.
class ElementRecorder final : public EachKind<ElementRecorder> {
public:
    explicit ElementRecorder(const Json& raw) : raw_(raw) {}
    template <class T>
    void take(std::string_view, T& v) {
        taken = taken_of(raw_, v);
    }
    FieldTape::Taken taken;

private:
    const Json& raw_;
};

// What a field the reader decoded without a problem holds: its value, or for what each build
// resolves again, the paths in `raw`.
template <class T>
FieldTape::Taken taken_of(const Json& raw, T& v) {
    if constexpr (std::is_same_v<T, RefField>) {
        // Stores the address of the JSON value, not a copy.
        return &raw;
    } else if constexpr (std::is_same_v<T, ListField>) {
        FieldTape::List list;
        // Stops at the shorter of the two, so neither the decoded list nor the JSON array is read
        // past its end.
        for (std::size_t i = 0; i < v.size() && i < raw.size(); ++i) {
            ElementRecorder element(raw[i]);
            v.element(i, element, "_");
            // Elements carry no name; their position in the list identifies them when played.
            list.elements.push_back({{}, std::move(element.taken)});
        }
        return list;
    } else if constexpr (std::is_same_v<T, UiEvent>) {
        FieldTape::Events events;
        for (const Json& e : raw) {
            FieldTape::Listener l;
            // at() throws on a missing key, so this depends on the reader having accepted the
            // event first.
            l.target = &e.at("target");
            l.type = e.at("type").get<std::string>();
            l.method = e.at("method").get<std::string>();
            // Three cases: an object keeps the path under "object" for later resolving, another
            // value is converted once here, and no "arg" leaves the argument empty, so that
            // UiEvent::invoke passes the event's own value.
            if (auto a = e.find("arg"); a != e.end()) {
                if (a->is_object())
                    l.arg_object = &a->at("object");
                else
                    l.arg = json_to_value(*a);
            }
            events.listeners.push_back(std::move(l));
        }
        return events;
    } else {
        return v;
    }
}

class Recorder final : public EachKind<Recorder> {
public:
    Recorder(const Json& in, JsonFieldReader& reader, FieldTape& tape) : in_(in), reader_(reader), tape_(tape) {}

    template <class T>
    void take(std::string_view name, T& v) {
        // The reader goes first because taken_of copies what it has decoded into v.
        reader_.visit(name, v);
        if (!reader_.error().empty()) return;  // the tape is not kept
        // Counts fields the file leaves out too. With fields a, b and c and a file setting a and
        // c, the tape ends with 3 visits and 2 items.
        ++tape_.visits;
        auto it = in_.is_object() ? in_.find(name) : in_.end();
        if (it != in_.end()) tape_.items.push_back({std::string(name), taken_of(*it, v)});
    }

private:
    const Json& in_;
    JsonFieldReader& reader_;
    FieldTape& tape_;
};

// Replays the items in order with a single cursor, next_. A visit whose name is not the next
// item's leaves the field as it is and the cursor where it stands.
class Player final : public EachKind<Player> {
public:
    Player(const FieldTape& tape, const JsonFieldReader::RefDecoder& decode_ref,
           const JsonFieldReader::TargetDecoder& decode_target)
        : tape_(tape), decode_ref_(decode_ref), decode_target_(decode_target) {}

    template <class T>
    void take(std::string_view name, T& v) {
        ++visits_;
        // Every key of the file was taken by a field of this name when the tape was made, in this
        // order: another name is one the file does not set.
        if (mismatched_ || next_ >= tape_.items.size() || tape_.items[next_].name != name) return;
        apply(tape_.items[next_++].taken, v, name);
    }

    // Comparing visits as well as items catches a list that changed only in unset fields: for
    // items a and c with 3 visits, a component visiting just a and c uses up both items but counts
    // 2. The error is moved out, so call this once, after the walk.
    TapePlayed played() {
        return {mismatched_ || next_ != tape_.items.size() || visits_ != tape_.visits, std::move(error_)};
    }

private:
    // A list's element: the value the tape holds for it, whatever name the list visits it by.
    class Element final : public EachKind<Element> {
    public:
        Element(Player& player, const FieldTape::Taken& taken, std::string name)
            : player_(player), taken_(taken), name_(std::move(name)) {}
        template <class T>
        void take(std::string_view, T& v) {
            // Goes straight to apply, so elements move neither the cursor nor the visit count,
            // matching how Recorder counted the list as one visit.
            player_.apply(taken_, v, name_);
        }

    private:
        Player& player_;
        const FieldTape::Taken& taken_;
        std::string name_;
    };

    // Keeps the first problem only; later fields are still played.
    void fail(std::string_view name, const std::string& what) {
        if (error_.empty()) error_ = "field '" + std::string(name) + "': " + what;
    }

    template <class T>
    void apply(const FieldTape::Taken& taken, T& v, std::string_view name) {
        if constexpr (std::is_same_v<T, RefField>) {
            const Json* const* raw = std::get_if<const Json*>(&taken);
            if (!raw) {
                mismatched_ = true;
                return;
            }
            if (std::string err = decode_ref_(**raw, v); !err.empty()) fail(name, err);
        } else if constexpr (std::is_same_v<T, ListField>) {
            const FieldTape::List* list = std::get_if<FieldTape::List>(&taken);
            if (!list) {
                mismatched_ = true;
                return;
            }
            // Also cuts a longer default list down to the recorded length, and must come before
            // the elements are visited.
            v.resize(list->elements.size());
            for (std::size_t i = 0; i < list->elements.size(); ++i) {
                Element element(*this, list->elements[i].taken, std::string(name) + "[" + std::to_string(i) + "]");
                v.element(i, element, "_");
            }
        } else if constexpr (std::is_same_v<T, UiEvent>) {
            const FieldTape::Events* events = std::get_if<FieldTape::Events>(&taken);
            if (!events) {
                mismatched_ = true;
                return;
            }
            // Built aside and moved in at the end, so a listener that fails leaves the component's
            // event unchanged.
            UiEvent parsed;
            for (std::size_t i = 0; i < events->listeners.size(); ++i) {
                const FieldTape::Listener& t = events->listeners[i];
                auto where = [&] { return std::string(name) + "[" + std::to_string(i) + "]"; };
                std::string err;
                GameObject* target = decode_target_(*t.target, err);
                if (!target) return fail(where(), err);
                EventListener l{Ref<GameObject>(target), t.type, t.method, t.arg};
                if (t.arg_object) {
                    GameObject* object = decode_target_(*t.arg_object, err);
                    if (!object) return fail(where(), "arg: " + err);
                    l.arg = object->id();
                }
                // Looks for the named component on the target, so targets need their components
                // before an event is played.
                if (std::string problem = listener_problem(l); !problem.empty()) return fail(where(), problem);
                parsed.listeners.push_back(std::move(l));
            }
            v = std::move(parsed);
        } else {
            if (const T* value = std::get_if<T>(&taken))
                v = *value;
            else
                mismatched_ = true;
        }
    }

    const FieldTape& tape_;
    const JsonFieldReader::RefDecoder& decode_ref_;
    const JsonFieldReader::TargetDecoder& decode_target_;
    std::size_t next_ = 0;  // the next item the file sets
    std::size_t visits_ = 0;
    // Once set, take applies nothing more, but fields already written keep their played values.
    bool mismatched_ = false;
    std::string error_;
};

}  // namespace

// Adds to the tape without clearing it, so pass an empty one.
void record_fields(Component& component, const Json& in, JsonFieldReader& reader, FieldTape& tape) {
    Recorder recorder(in, reader, tape);
    component.fields(recorder);
}

TapePlayed play_fields(Component& component, const FieldTape& tape, const JsonFieldReader::RefDecoder& decode_ref,
                       const JsonFieldReader::TargetDecoder& decode_target) {
    Player player(tape, decode_ref, decode_target);
    component.fields(player);
    return player.played();
}

}  // namespace furrow
