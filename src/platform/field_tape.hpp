#pragma once
// A component's field values as a scene file sets them, decoded once. The first build of a kept
// scene plan reads each component from its JSON and records what every visit of the component's
// field list took; later builds play that record onto their new components instead of reading
// the JSON again. References and UI event targets are kept as the paths the file gives and are
// resolved again in every build, since they point into the scene being built.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/json_fields.hpp"

namespace furrow {

class FieldTape {
public:
    /// One listener of a UI event, as the file wires it.
    struct Listener {
        const Json* target = nullptr;  // the target's path
        std::string type;
        std::string method;
        Value arg;                         // a fixed value, or none
        const Json* arg_object = nullptr;  // or {"object": PATH}: the path
    };
    struct Item;
    struct List {
        std::vector<Item> elements;
    };
    struct Events {
        std::vector<Listener> listeners;
    };
    /// A decoded value, a reference's path, a list's elements or an event's listeners.
    using Taken =
        std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, const Json*, List, Events>;
    struct Item {
        std::string name;  // empty for a list's elements
        Taken taken;
    };

    std::vector<Item> items;  // the fields the file sets, in the order the field list visits them
    std::size_t visits = 0;   // how many fields the list visits, set or not
};

/// Reads a component's fields through `reader` (which reads `in`) and records what each visit took
/// in `tape`. The tape is what the reader gave only when the reader found no problem.
class FieldTapeRecorder final : public FieldVisitor {
public:
    FieldTapeRecorder(const Json& in, JsonFieldReader& reader, FieldTape& tape);

    void visit(std::string_view name, bool& v) override;
    void visit(std::string_view name, int& v) override;
    void visit(std::string_view name, float& v) override;
    void visit(std::string_view name, std::string& v) override;
    void visit(std::string_view name, Vec2& v) override;
    void visit(std::string_view name, Vec3& v) override;
    void visit(std::string_view name, Color& v) override;
    void visit(std::string_view name, RefField& v) override;
    void visit(std::string_view name, ListField& v) override;
    void visit(std::string_view name, UiEvent& v) override;

private:
    template <class T>
    void take(std::string_view name, T& v);

    const Json& in_;
    JsonFieldReader& reader_;
    FieldTape& tape_;
};

/// Plays a tape onto a component of the type it was recorded from. A field list that visits
/// other fields than the tape holds (one whose fields differ from one object to the next) makes it
/// `mismatched()`, and the component is then read from its JSON instead; a reference or event
/// target that names nothing is an `error()`, worded as the JSON reader words it.
class FieldTapePlayer final : public FieldVisitor {
public:
    FieldTapePlayer(const FieldTape& tape, const JsonFieldReader::RefDecoder& decode_ref,
                    const JsonFieldReader::TargetDecoder& decode_target);

    void visit(std::string_view name, bool& v) override;
    void visit(std::string_view name, int& v) override;
    void visit(std::string_view name, float& v) override;
    void visit(std::string_view name, std::string& v) override;
    void visit(std::string_view name, Vec2& v) override;
    void visit(std::string_view name, Vec3& v) override;
    void visit(std::string_view name, Color& v) override;
    void visit(std::string_view name, RefField& v) override;
    void visit(std::string_view name, ListField& v) override;
    void visit(std::string_view name, UiEvent& v) override;

    /// True when the field list's visits, all told, were not the tape's.
    bool mismatched() const { return mismatched_ || next_ != tape_.items.size() || visits_ != tape_.visits; }
    const std::string& error() const { return error_; }

private:
    class Element;
    template <class T>
    void play(std::string_view name, T& v);
    template <class T>
    void apply(const FieldTape::Taken& taken, T& v, std::string_view name);
    void fail(std::string_view name, const std::string& what);

    const FieldTape& tape_;
    const JsonFieldReader::RefDecoder& decode_ref_;
    const JsonFieldReader::TargetDecoder& decode_target_;
    std::size_t next_ = 0;  // the next item the file sets
    std::size_t visits_ = 0;
    bool mismatched_ = false;
    std::string error_;
};

}  // namespace furrow
