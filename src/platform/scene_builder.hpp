#pragma once
// Builds a scene from its file (assets/scenes/NAME.json), all at once or a few objects a frame.
//
// File format: {"objects": [OBJECT, ...]} where OBJECT is
//   {"name": "Canvas", "tag": "Player", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "prefab": "tractor",                      (assets/prefabs/tractor.json, then these keys on top)
//    "repeat": {"count": [nx, ny], "step": [x, y, z], "row_step": [x, y, z]},   (copies "Name (k)")
//    "components": [{"type": "UIHandler", "enabled": true, FIELD: VALUE, ...}, ...],
//    "children": [OBJECT, ...],
//    "override": {"Seat/RidingPoint": {"position": [x, y, z], ...}, ...},     (instances only)
//    "remove": ["Seat/Smoke", ...]}                                            (instances only)
// All keys but "name" are optional; "comment" is allowed anywhere and ignored. A prefab file
// holds one OBJECT, which may itself be an instance of another prefab, so that a variant is written
// as what it changes (truck_rear_wheel is a truck_wheel, which is a wheel with the truck's tuning).
//
// An instance puts its keys on top of its prefab's definition:
// - plain keys (tag, layer, active, position, rotation, scale, repeat) replace the prefab's;
// - components merge by type: the k-th component of a type merges, field by field, into the
//   prefab's k-th of that type; any further ones are added; a field's value replaces the
//   prefab's whole (a list such as a Button's on_click is not merged item by item);
// - a child whose name matches a child of the prefab merges into it the same way, recursively
//   (its own children by name, its components by type); other children are added after the
//   prefab's;
// - "override" maps a path of names below the instance to the keys to merge into that
//   descendant, reaching through nested prefab instances ("Seat/RidingPoint" is the riding
//   point of the Seat instance the prefab holds); a path that names nothing is an error,
//   never a new object, so a misspelt override fails to load instead of being ignored;
// - "remove" takes the descendants at those paths (and what is below them) out, before
//   anything is added, so a child can be replaced by removing it and adding one of that name.
// A repeated child is overridden or removed by its own name, for all its copies at once.
// "name" and "prefab" of a descendant cannot be overridden.
//
// A reference is a path of names: from a root of the scene ("Canvas/Pause"), or from the
// component's own object ("./Child", "../Sibling", "."). A UI event is a list of
// {"target": PATH, "type": "UIHandler", "method": "PauseButtonPressed", "arg": 3};
// {"target": PATH, "type": "GameObject", "method": "SetActive", "arg": false} shows or hides PATH.
//
// Bounds: a file of at most kMaxJsonFileBytes, nested at most kMaxJsonDepth deep (json_file.hpp);
// objects nested at most kMaxObjectDepth deep and at most kMaxSceneObjects of them, prefabs and
// repeats included; every number within its field's range (a float's, an int's, a layer 0..31).
// Any problem (bad JSON, unknown type, field or operation, a path that names nothing, a bound
// passed) fails the whole load with one message naming the file, the object and the field.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/field_tape.hpp"
#include "platform/json_fields.hpp"
#include "platform/json_file.hpp"

namespace furrow {

class World;
class Scene;
class GameObject;
struct TypeInfo;

inline constexpr int kMaxObjectDepth = 64;
inline constexpr std::size_t kMaxSceneObjects = 50000;

/// A scene file read and its prefabs expanded: one definition an object (without its children),
/// in the order they are built. It is what every build of the scene starts from, so it is kept
/// for the process once read, and a scene loaded again is built from it instead of its files, as
/// long as none of the files it came from changed. What a build reads from an entry is kept in
/// it too (decoded once, so that later builds copy it), and goes with the plan when a file changes.
struct ScenePlan {
    /// A component of an entry as the first build that read it without a problem found it: later
    /// builds make it and set its fields from this instead of reading the JSON again.
    struct PreparedComponent {
        const TypeInfo* type = nullptr;  // null: the object's own Transform
        std::optional<bool> enabled;
        FieldTape fields;
        bool read = false;  // `enabled` and `fields` are what a build read
    };
    /// An entry's own keys, the same way.
    struct PreparedObject {
        std::optional<std::string> tag;
        std::optional<int> layer;
        std::optional<bool> active;
        std::optional<Vec3> position, rotation, scale;
    };
    struct Entry {
        Json def;
        int parent = -1;
        int depth = 1;  // a root is 1
        std::string name;
        std::optional<PreparedObject> object;
        std::optional<std::vector<PreparedComponent>> components;
    };
    /// A file the plan was read from, as it was then.
    struct Source {
        std::filesystem::path file;
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
    };
    std::vector<Entry> entries;
    std::vector<Source> sources;  // the scene file and each prefab file read
};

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
    // The plan from the files, or the one kept from an earlier build of the same files.
    bool plan(std::string& error);
    bool parse(ScenePlan& plan, std::string& error);
    // `chain` lists the prefabs a definition comes from (a prefab met again there is a cycle).
    void expand(Json def, int parent, const std::string& parent_path, const std::vector<std::string>& chain);
    // Children the object's own prefab brought (the first `prefab_children`) expand with `inner`,
    // the ones the instance adds with `chain`.
    void add_definition(Json def, int parent, const std::string& path, const std::vector<std::string>& chain,
                        const std::vector<std::string>& inner, std::size_t prefab_children, int depth);
    static void check_keys(const Json& def, const std::string& where);
    /// The definition of the object at `path` with its prefab under it; adds the prefabs it went
    /// through to `chain` and sets how many of the children came from them.
    Json with_prefab(const Json& def, const std::string& path, std::vector<std::string>& chain,
                     std::size_t& prefab_children);
    /// A prefab file's definition, read once per build.
    const Json& prefab(const std::string& name, const std::string& where);
    /// An entry's own keys (tag, layer, active, pose), checked; its object is built already.
    ScenePlan::PreparedObject read_object(const Json& def, std::size_t entry) const;
    /// The types of an entry's components, checked; false with `error` set on a problem.
    bool read_component_types(ScenePlan::Entry& entry, std::size_t index, std::string& error) const;
    bool add_components(std::string& error);
    std::string where(std::size_t entry) const;
    std::string where(const std::string& path) const;

    World& world_;
    std::string scene_name_;
    std::filesystem::path file_;
    std::string origin_;  // the file, as messages name it
    std::unique_ptr<Scene> scene_;
    std::shared_ptr<ScenePlan> plan_;
    ScenePlan* reading_ = nullptr;  // the plan being read from the files
    std::vector<GameObject*> objects_;  // the object built for each entry of the plan, so far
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

}  // namespace furrow
