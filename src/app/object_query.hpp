#pragma once
// How scripts name objects: a path of names from a scene root ("Canvas/Pause/Resume"), "#tag"
// (first object with the tag), "@Type" (first object carrying that component), each optionally
// followed by ".field" to follow a reference field ("@UIHandler.GameCompleteDialogue").
// Inactive objects are seen too, active ones first, as an editor sees them.

#include <string>
#include <string_view>

namespace furrow {

class World;
class GameObject;

/// The object a script name denotes, or null with `error` saying why.
GameObject* query_object(const World& world, std::string_view query, std::string& error);

}  // namespace furrow
