#pragma once
// Builds a scene from its file (assets/scenes/NAME.json), all at once or a few objects a frame.
//
// File format: {"objects": [OBJECT, ...]} where OBJECT is
//   {"name": "Canvas", "tag": "Player", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "prefab": "tractor",                      (assets/prefabs/tractor.json, then these keys on top)
//    "repeat": {"count": [nx, ny], "step": [x, y, z], "row_step": [x, y, z]},   (copies "Name (k)")
//    "components": [{"type": "UIHandler", "enabled": true, FIELD: VALUE, ...}, ...],
//    "children": [OBJECT, ...]}
// All keys but "name" are optional. A reference is a path of names: from a root of the scene
// ("Canvas/Pause"), or from the component's own object ("./Child", "../Sibling", "."). A UI event
// is a list of {"target": PATH, "type": "UIHandler", "method": "PauseButtonPressed", "arg": 3};
// {"target": PATH, "type": "GameObject", "method": "SetActive", "arg": false} shows or hides PATH.
// Any problem (bad JSON, unknown type, field or operation, a path that names nothing) fails the
// whole load with one message naming the file, the object and the field.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/json_fields.hpp"

namespace furrow {

class World;
class Scene;
class GameObject;

class SceneBuilder {
public:
    SceneBuilder(World& world, std::string scene_name, std::filesystem::path file);
    ~SceneBuilder();

    /// Reads and builds everything; false with `error` set on any problem.
    bool build_all(std::string& error);
    /// Builds up to `budget` more objects (reading the file first); the last step sets fields.
    bool step(std::size_t budget, std::string& error);
    bool finished() const { return finished_; }
    /// Share of the work done, 0..1.
    float progress() const;
    /// The built scene, not yet loaded.
    std::unique_ptr<Scene> take_scene();

private:
    struct Planned {
        Json def;
        int parent = -1;
        std::string origin;  // the file the definition came from
        GameObject* object = nullptr;
    };

    bool parse(std::string& error);
    // `chain` lists the prefabs a definition comes from (a prefab met again there is a cycle);
    // `where` names the file and the object for messages.
    void expand(const Json& def, int parent, const std::string& origin, const std::string& parent_path,
                const std::vector<std::string>& chain);
    // Children the object's own prefab brought (the first `prefab_children`) expand with `inner`,
    // the ones the instance adds with `chain`.
    void add_definition(const Json& def, int parent, const std::string& origin, const std::string& path,
                        const std::vector<std::string>& chain, const std::vector<std::string>& inner,
                        std::size_t prefab_children);
    static void check_keys(const Json& def, const std::string& where);
    /// The definition with its prefab under it; adds the prefabs it went through to `chain` and
    /// sets how many of the children came from them.
    Json with_prefab(const Json& def, const std::string& where, std::vector<std::string>& chain,
                     std::size_t& prefab_children);
    bool add_components(std::string& error);
    std::string where(const Planned& plan) const;

    World& world_;
    std::string scene_name_;
    std::filesystem::path file_;
    std::unique_ptr<Scene> scene_;
    std::vector<Planned> plans_;
    std::map<std::string, Json> prefabs_;
    std::size_t created_ = 0;
    bool parsed_ = false;
    bool finished_ = false;
};

/// A copy of an object and everything below it, built in the world's staging scene (not yet
/// active). References that point inside the original point inside the copy.
GameObject* clone_hierarchy(World& world, const GameObject& original);

/// The path of names from the object's root ("Canvas/Pause/Resume").
std::string object_path(const GameObject& object);

/// Parses a JSON document, turning a syntax error into "FILE:LINE:COLUMN: what".
bool parse_json_file(const std::filesystem::path& file, Json& out, std::string& error);

}  // namespace furrow
