#include "platform/field_tape.hpp"

#include <type_traits>

#include "platform/game_object.hpp"

namespace furrow {
namespace {

template <class T>
FieldTape::Taken taken_of(const Json& raw, T& v);

// What one element of a list field holds, once the reader has decoded it.
class ElementRecorder final : public FieldVisitor {
public:
    explicit ElementRecorder(const Json& raw) : raw_(raw) {}
    FieldTape::Taken taken;

    void visit(std::string_view, bool& v) override { taken = taken_of(raw_, v); }
    void visit(std::string_view, int& v) override { taken = taken_of(raw_, v); }
    void visit(std::string_view, float& v) override { taken = taken_of(raw_, v); }
    void visit(std::string_view, std::string& v) override { taken = taken_of(raw_, v); }
    void visit(std::string_view, Vec2& v) override { taken = taken_of(raw_, v); }
    void visit(std::string_view, Vec3& v) override { taken = taken_of(raw_, v); }
    void visit(std::string_view, Color& v) override { taken = taken_of(raw_, v); }
    void visit(std::string_view, RefField& v) override { taken = taken_of(raw_, v); }
    void visit(std::string_view, ListField& v) override { taken = taken_of(raw_, v); }
    void visit(std::string_view, UiEvent& v) override { taken = taken_of(raw_, v); }

private:
    const Json& raw_;
};

// What a field the reader decoded without a problem holds: its value, or for what each build
// resolves again, the paths in `raw`.
template <class T>
FieldTape::Taken taken_of(const Json& raw, T& v) {
    if constexpr (std::is_same_v<T, RefField>) {
        return &raw;
    } else if constexpr (std::is_same_v<T, ListField>) {
        FieldTape::List list;
        for (std::size_t i = 0; i < v.size() && i < raw.size(); ++i) {
            ElementRecorder element(raw[i]);
            v.element(i, element, "_");
            list.elements.push_back({{}, std::move(element.taken)});
        }
        return list;
    } else if constexpr (std::is_same_v<T, UiEvent>) {
        FieldTape::Events events;
        for (const Json& e : raw) {
            FieldTape::Listener l;
            l.target = &e.at("target");
            l.type = e.at("type").get<std::string>();
            l.method = e.at("method").get<std::string>();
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

}  // namespace

FieldTapeRecorder::FieldTapeRecorder(const Json& in, JsonFieldReader& reader, FieldTape& tape)
    : in_(in), reader_(reader), tape_(tape) {}

template <class T>
void FieldTapeRecorder::take(std::string_view name, T& v) {
    reader_.visit(name, v);
    if (!reader_.error().empty()) return;  // the tape is not kept
    ++tape_.visits;
    auto it = in_.is_object() ? in_.find(name) : in_.end();
    if (it != in_.end()) tape_.items.push_back({std::string(name), taken_of(*it, v)});
}

void FieldTapeRecorder::visit(std::string_view name, bool& v) { take(name, v); }
void FieldTapeRecorder::visit(std::string_view name, int& v) { take(name, v); }
void FieldTapeRecorder::visit(std::string_view name, float& v) { take(name, v); }
void FieldTapeRecorder::visit(std::string_view name, std::string& v) { take(name, v); }
void FieldTapeRecorder::visit(std::string_view name, Vec2& v) { take(name, v); }
void FieldTapeRecorder::visit(std::string_view name, Vec3& v) { take(name, v); }
void FieldTapeRecorder::visit(std::string_view name, Color& v) { take(name, v); }
void FieldTapeRecorder::visit(std::string_view name, RefField& v) { take(name, v); }
void FieldTapeRecorder::visit(std::string_view name, ListField& v) { take(name, v); }
void FieldTapeRecorder::visit(std::string_view name, UiEvent& v) { take(name, v); }

// A list's element: the value the tape holds for it, whatever name the list visits it by.
class FieldTapePlayer::Element final : public FieldVisitor {
public:
    Element(FieldTapePlayer& player, const FieldTape::Taken& taken, std::string name)
        : player_(player), taken_(taken), name_(std::move(name)) {}

    void visit(std::string_view, bool& v) override { player_.apply(taken_, v, name_); }
    void visit(std::string_view, int& v) override { player_.apply(taken_, v, name_); }
    void visit(std::string_view, float& v) override { player_.apply(taken_, v, name_); }
    void visit(std::string_view, std::string& v) override { player_.apply(taken_, v, name_); }
    void visit(std::string_view, Vec2& v) override { player_.apply(taken_, v, name_); }
    void visit(std::string_view, Vec3& v) override { player_.apply(taken_, v, name_); }
    void visit(std::string_view, Color& v) override { player_.apply(taken_, v, name_); }
    void visit(std::string_view, RefField& v) override { player_.apply(taken_, v, name_); }
    void visit(std::string_view, ListField& v) override { player_.apply(taken_, v, name_); }
    void visit(std::string_view, UiEvent& v) override { player_.apply(taken_, v, name_); }

private:
    FieldTapePlayer& player_;
    const FieldTape::Taken& taken_;
    std::string name_;
};

FieldTapePlayer::FieldTapePlayer(const FieldTape& tape, const JsonFieldReader::RefDecoder& decode_ref,
                                 const JsonFieldReader::TargetDecoder& decode_target)
    : tape_(tape), decode_ref_(decode_ref), decode_target_(decode_target) {}

void FieldTapePlayer::fail(std::string_view name, const std::string& what) {
    if (error_.empty()) error_ = "field '" + std::string(name) + "': " + what;
}

template <class T>
void FieldTapePlayer::play(std::string_view name, T& v) {
    ++visits_;
    // Every key of the file was taken by a field of this name when the tape was made, in this
    // order: another name is one the file does not set.
    if (mismatched_ || next_ >= tape_.items.size() || tape_.items[next_].name != name) return;
    apply(tape_.items[next_++].taken, v, name);
}

template <class T>
void FieldTapePlayer::apply(const FieldTape::Taken& taken, T& v, std::string_view name) {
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

void FieldTapePlayer::visit(std::string_view name, bool& v) { play(name, v); }
void FieldTapePlayer::visit(std::string_view name, int& v) { play(name, v); }
void FieldTapePlayer::visit(std::string_view name, float& v) { play(name, v); }
void FieldTapePlayer::visit(std::string_view name, std::string& v) { play(name, v); }
void FieldTapePlayer::visit(std::string_view name, Vec2& v) { play(name, v); }
void FieldTapePlayer::visit(std::string_view name, Vec3& v) { play(name, v); }
void FieldTapePlayer::visit(std::string_view name, Color& v) { play(name, v); }
void FieldTapePlayer::visit(std::string_view name, RefField& v) { play(name, v); }
void FieldTapePlayer::visit(std::string_view name, ListField& v) { play(name, v); }
void FieldTapePlayer::visit(std::string_view name, UiEvent& v) { play(name, v); }

}  // namespace furrow
