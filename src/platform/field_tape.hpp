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

class Component;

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

/// Reads the component's fields through `reader` (which reads `in`) and records in `tape` what
/// each visit took. The tape is what the reader gave only when the reader found no problem.
void record_fields(Component& component, const Json& in, JsonFieldReader& reader, FieldTape& tape);

/// What playing a tape onto a component came to.
struct TapePlayed {
    /// The component's field list visited other fields than the tape holds (one whose fields
    /// differ from one object to the next): it is to be read from its JSON instead.
    bool mismatched = false;
    /// A reference or event target that names nothing, worded as the JSON reader words it.
    std::string error;
};

/// Plays a tape onto a component of the type it was recorded from; references and event targets
/// are resolved through the decoders, as the JSON reader resolves them.
TapePlayed play_fields(Component& component, const FieldTape& tape, const JsonFieldReader::RefDecoder& decode_ref,
                       const JsonFieldReader::TargetDecoder& decode_target);

}  // namespace furrow
