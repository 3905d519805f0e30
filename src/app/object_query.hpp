#pragma once
// How scripts name objects: a path of names from a scene root ("Canvas/Pause/Resume"), "#tag"
// (first object with the tag), "@Type" (first object carrying that component), each optionally
// followed by ".field" to follow a reference field ("@UIHandler.GameCompleteDialogue").
// Inactive objects are seen too, active ones first, as an editor sees them.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/object.hpp"

namespace furrow {

class World;
class GameObject;

/// The object a script name denotes, or null with `error` saying why.
GameObject* query_object(const World& world, std::string_view query, std::string& error);

/// query_object for a reader that asks the same questions every frame (the autoplay): an answer
/// is kept while the world's lookup version stays and every reference field it followed still
/// points where it did, so that asking again costs a look at those fields.
class ObjectQueries {
public:
    /// Answers are kept by the query's string (best one that lives as long as this does, such as a
    /// plan's), and its text is checked on each use.
    GameObject* find(const World& world, const std::string& query, std::string& error);

    /// What following a field read: the component that has it (none: no such field), whether it
    /// is a reference, and the object it pointed at.
    struct Look {
        ObjectId component;
        bool is_reference = false;
        ObjectId target;
        friend bool operator==(const Look&, const Look&) = default;
    };
    /// One field followed, from an object.
    struct Step {
        ObjectId from;
        std::string type;
        std::string field;
        Look seen;
    };
    static Look look(GameObject& from, std::string_view type, std::string_view field);

private:
    struct Answer {
        bool asked = false;
        std::string query;
        std::uint64_t version = 0;
        std::vector<Step> steps;
        Ref<GameObject> found;
        std::string error;
    };
    std::unordered_map<const std::string*, Answer> answers_;
};

}  // namespace furrow
