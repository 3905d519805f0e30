/*
 * Turns a scene file into objects in two stages. The file and its prefabs are first flattened into
 * a plan, a list of entries with parents ahead of their children, which stays cached and is reused
 * while its files keep their time and size. Then step creates one object per entry within a budget
 * and, once all exist, adds components and reads their fields, so references can name any object.
 * The first build stores parsed values back into the plan for later ones. Cloning instead copies a
 * live hierarchy by writing and rereading fields with ids remapped.
 */
#include "platform/scene_builder.hpp"

#include <algorithm>
#include <set>

#include "platform/behaviour.hpp"
#include "platform/prefab_merge.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

using BuildError = DefinitionError;

// Together with "comment" this is the whole vocabulary of an object definition: check_keys rejects
// anything else, so a new key has to be listed here as well as read.
const std::set<std::string> kObjectKeys = {"name",   "tag",    "layer",      "active",   "position", "rotation", "scale",
                                           "prefab", "repeat", "components", "children", "override", "remove"};

// Components are filled one after another, so v may be partly written when this returns false;
// both callers throw in that case and drop it.
bool read_vec3(const Json& j, Vec3& v) {
    return j.is_array() && j.size() == 3 && json_to_float(j[0], v.x) && json_to_float(j[1], v.y) &&
           json_to_float(j[2], v.z);
}

std::string vec3_problem(const std::string& what, const Json& j) {
    return what + ": expected [x, y, z] of numbers in a float's range, found " + json_excerpt(j);
}

Vec3 vec3_of(const Json& j, const std::string& what) {
    Vec3 v{0.0f};
    if (!read_vec3(j, v)) throw BuildError(vec3_problem(what, j));
    return v;
}

// The plans read so far in this process, by scene file and asset folder. They stay until the
// process ends, and are not taken apart then: freeing every definition at exit only costs time.
std::map<std::string, std::shared_ptr<ScenePlan>>& kept_plans() {
    static auto* plans = new std::map<std::string, std::shared_ptr<ScenePlan>>;
    return *plans;
}

// With an error code these calls do not throw. A file that cannot be queried gets the library's
// failure values for time and size, so one deleted since the plan was read no longer matches its
// stamp.
ScenePlan::Source source_of(const std::filesystem::path& file) {
    std::error_code ec;
    ScenePlan::Source s{file, std::filesystem::last_write_time(file, ec), 0};
    s.size = std::filesystem::file_size(file, ec);
    return s;
}

// Compares time and size, not content. The sources include the prefab files, so editing one prefab
// makes stale each plan that read it.
bool unchanged(const ScenePlan& plan) {
    for (const ScenePlan::Source& then : plan.sources) {
        ScenePlan::Source now = source_of(then.file);
        if (now.written != then.written || now.size != then.size) return false;
    }
    return true;
}

// The object a reference path names, seen from `from` inside `scene`'s roots.
GameObject* resolve_path(const std::vector<GameObject*>& roots, GameObject* from, std::string_view path) {
    if (path == ".") return from;
    // Relative paths walk the transforms one part at a time: from "Cart/Wheel", "../Seat" goes up
    // to Cart and then looks for Seat there. Climbing above a root, or a part that is not found,
    // gives null.
    if (path.starts_with("./") || path.starts_with("../") || path == "..") {
        Transform* t = &from->transform();
        while (!path.empty()) {
            std::size_t slash = path.find('/');
            std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            if (part == ".") continue;
            if (part == "..") {
                t = t->parent();
                if (!t) return nullptr;
                continue;
            }
            t = t->find(part);
            if (!t) return nullptr;
        }
        return &t->game_object();
    }
    // Other paths start at a root and split at the first slash: "Farm/Barn/Door" gives the root
    // name "Farm" and the rest "Barn/Door".
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    // Roots may share a name, so one that lacks the rest of the path does not end the search; the
    // next root of that name is tried.
    for (GameObject* root : roots) {
        if (root->name() != first) continue;
        Transform* t = rest.empty() ? &root->transform() : root->transform().find(rest);
        if (t) return &t->game_object();
    }
    return nullptr;
}

}  // namespace

// Climbs from the object to its root, putting each parent's name in front, in the slash form that
// resolve_path reads from a root.
std::string object_path(const GameObject& object) {
    std::string path = object.name();
    for (Transform* t = object.transform().parent(); t; t = t->parent()) path = t->game_object().name() + "/" + path;
    return path;
}

SceneBuilder::SceneBuilder(World& world, std::string scene_name, std::filesystem::path file)
    : world_(world), scene_name_(std::move(scene_name)), file_(std::move(file)), origin_(file_.string()) {}

// A build that is given up takes its objects with it; no callback of theirs ever ran.
SceneBuilder::~SceneBuilder() = default;

// The largest size_t stands for an unlimited budget; step also recognises it as the sign to go on
// after reading the plan instead of returning.
bool SceneBuilder::build_all(std::string& error) { return step(static_cast<std::size_t>(-1), error); }

float SceneBuilder::progress() const {
    if (finished_) return 1.0f;
    if (!plan_ || plan_->entries.empty()) return 0.0f;
    // The extra one in the divisor stands for the component pass: with 9 entries, all created,
    // this gives 0.9, and 1 is reported only once finished_ is set.
    return static_cast<float>(created_) / static_cast<float>(plan_->entries.size() + 1);
}

// Moves the scene out and leaves scene_ null. Call it only after the build has finished, because
// step uses scene_ for as long as objects or components remain to be made.
std::unique_ptr<Scene> SceneBuilder::take_scene() { return std::move(scene_); }

std::string SceneBuilder::where(std::size_t entry) const {
    // The full path needs the live object and its parents; while the entry has no object yet, only
    // the name in its definition can be given.
    const GameObject* o = objects_[entry];
    return origin_ + ": object '" + (o ? object_path(*o) : plan_->entries[entry].def.value("name", "?")) + "'";
}

std::string SceneBuilder::where(const std::string& path) const { return origin_ + ": object '" + path + "'"; }

// Takes the cached plan if its files are unchanged, else reads afresh. The key joins scene file
// and asset folder, because the same scene file resolves its prefabs differently under another
// folder.
bool SceneBuilder::plan(std::string& error) {
    const std::string key = origin_ + "\n" + world_.asset_dir().string();
    auto& kept = kept_plans();
    if (auto it = kept.find(key); it != kept.end() && unchanged(*it->second)) {
        plan_ = it->second;
        return true;
    }
    auto fresh = std::make_shared<ScenePlan>();
    // Stamped before they are read: a file changed meanwhile is read again next time.
    fresh->sources.push_back(source_of(file_));
    // reading_ is set only while parse runs: prefab, expand and add_definition work on the plan
    // through it. prefabs_ likewise serves a single read and is emptied afterwards, so a later
    // read goes back to the files.
    reading_ = fresh.get();
    const bool read = parse(*fresh, error);
    reading_ = nullptr;
    prefabs_.clear();
    if (!read) {
        // A failed read also drops any older plan under this key, so the next attempt reads the
        // files again.
        kept.erase(key);
        return false;
    }
    // The plan is shared between the builder and the map, so a builder still working from an older
    // plan keeps that one alive when the map's entry is replaced.
    plan_ = fresh;
    kept[key] = std::move(fresh);
    return true;
}

bool SceneBuilder::parse(ScenePlan& plan, std::string& error) {
    Json doc;
    if (!parse_json_file(file_, doc, error)) return false;
    try {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            throw BuildError(origin_ + ": expected {\"objects\": [...]}");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects" && it.key() != "comment")
                throw BuildError(origin_ + ": unknown key '" + it.key() + "'");
        // Roots have no parent (-1), an empty parent path and an empty chain, meaning that no
        // prefab surrounds them. Each definition is moved out of the document, which is not needed
        // afterwards.
        for (Json& def : doc["objects"]) expand(std::move(def), -1, "", {});
        plan.entries.shrink_to_fit();
    } catch (const BuildError& e) {
        error = e.what();
        return false;
    } catch (const Json::exception& e) {
        // Every shape is checked where it is read; this is the net under a check forgotten.
        error = origin_ + ": " + e.what();
        return false;
    }
    return true;
}

// Each prefab file is parsed once per scene read and then served from prefabs_. Its stamp joins
// the plan's sources before parsing, so a change to the prefab makes the plan stale just as a
// change to the scene does.
const Json& SceneBuilder::prefab(const std::string& name, const std::string& where) {
    auto found = prefabs_.find(name);
    if (found != prefabs_.end()) return found->second;
    std::filesystem::path file = world_.asset_dir() / "prefabs" / (name + ".json");
    reading_->sources.push_back(source_of(file));
    Json p;
    std::string err;
    if (!parse_json_file(file, p, err)) throw BuildError(where + ": prefab '" + name + "': " + err);
    if (!p.is_object()) throw BuildError(where + ": prefab '" + name + "': " + file.string() + " is not one object definition");
    return prefabs_.emplace(name, std::move(p)).first->second;
}

// Resolves one instance: fetches the prefab, first resolves any prefab that one is built on, then
// merges def over the result. Names met on the way are appended to chain for the caller to use.
// prefab_children receives how many children come from the prefab and not from def; add_definition
// relies on those standing first in the list.
Json SceneBuilder::with_prefab(const Json& def, const std::string& path, std::vector<std::string>& chain,
                              std::size_t& prefab_children) {
    const std::string where = this->where(path);
    std::string name = def["prefab"].is_string() ? def["prefab"].get<std::string>() : "";
    // The name is joined into a file path, so an empty name, ".." and "/" are refused before that
    // happens.
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
        throw BuildError(where + ": bad prefab name " + json_excerpt(def["prefab"]));
    // Meeting a name already in the chain would never end: with the chain cart, wheel and cart
    // coming up again, the message shows "cart -> wheel -> cart".
    if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
        std::string loop;
        for (const std::string& n : chain) loop += n + " -> ";
        throw BuildError(where + ": prefab '" + name + "' includes itself (" + loop + name + ")");
    }
    chain.push_back(name);
    // Taken as a copy, because the merge changes base while the cached definition must stay as
    // read for further instances.
    Json base = prefab(name, where);
    if (base.contains("prefab")) {
        std::size_t ignored = 0;
        base = with_prefab(base, path, chain, ignored);
    }
    // A descendant that is an instance itself is resolved before an override reaches into it,
    // knowing the prefabs it sits in, so that a prefab that includes itself is still found.
    ResolvePrefab resolve = [this, &chain](Json& d, const std::string& p) {
        // Each descendant extends its own copy of the chain, so two siblings made from the same
        // prefab are not mistaken for a loop.
        std::vector<std::string> inner = chain;
        std::size_t ignored = 0;
        d = with_prefab(d, p, inner, ignored);
    };
    std::size_t added = merge_definition(base, def, origin_, path, resolve);
    // With 5 children after the merge, 2 of them added by the instance, the first 3 count as the
    // prefab's.
    prefab_children = base.contains("children") ? base["children"].size() - added : 0;
    return base;
}

// Checks one definition, resolves its prefab and its repeat, and passes the outcome to
// add_definition, which calls back here for the children. That mutual recursion is what puts a
// parent's entry ahead of its children's. chain holds the prefabs this definition already sits in.
void SceneBuilder::expand(Json def, int parent, const std::string& parent_path, const std::vector<std::string>& chain) {
    if (!def.is_object() || !def.contains("name") || !def["name"].is_string())
        throw BuildError(origin_ + ": an object needs a \"name\", found " + json_excerpt(def));
    std::string name = def["name"].get<std::string>();
    std::string path = parent_path.empty() ? name : parent_path + "/" + name;
    std::string where = this->where(path);
    // A root has depth 1 and a child one more than its parent, whose entry is already in the plan.
    // The limit also bounds the recursion.
    int depth = parent < 0 ? 1 : reading_->entries[static_cast<std::size_t>(parent)].depth + 1;
    if (depth > kMaxObjectDepth)
        throw BuildError(where + ": objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    check_keys(def, where);
    // Children a prefab brings are expanded knowing which prefabs they are inside, so that a
    // prefab that includes itself is an error instead of an endless expansion.
    std::vector<std::string> inner = chain;
    std::size_t prefab_children = 0;
    if (def.contains("prefab")) {
        def = with_prefab(def, path, inner, prefab_children);
        // Checked a second time because the merge brings in keys from the prefab file, which the
        // first check has not seen.
        check_keys(def, where);
    } else if (def.contains("override") || def.contains("remove")) {
        throw BuildError(where + ": \"" + std::string(def.contains("override") ? "override" : "remove") +
                         "\" is for prefab instances");
    }

    // Handled after the prefab merge, so the copies are made from the merged definition, and a
    // repeat left in it by the prefab counts too.
    if (def.contains("repeat")) {
        const Json& r = def["repeat"];
        std::string what = where + " repeat";
        if (!r.is_object() || !r.contains("count")) throw BuildError(what + ": expected {\"count\": ..., \"step\": ...}");
        for (auto it = r.begin(); it != r.end(); ++it)
            if (it.key() != "count" && it.key() != "step" && it.key() != "row_step" && it.key() != "comment")
                throw BuildError(what + ": unknown key '" + it.key() + "'");
        const Json& count = r["count"];
        int nx = 1, ny = 1;
        bool pair = count.is_array() && count.size() == 2;
        // A single number fills nx and leaves ny at 1: 5 is one row of five, while [5, 3] is three
        // rows of five, 15 copies.
        if (!(pair ? json_to_int(count[0], nx) && json_to_int(count[1], ny) : json_to_int(count, nx)))
            throw BuildError(what + ": \"count\" is a whole number or [columns, rows], found " + json_excerpt(count));
        long total = static_cast<long>(nx) * ny;
        // The room left in the scene is checked before the first copy is made. A count of 0 passes
        // and simply yields no objects.
        if (nx < 0 || ny < 0 || total > static_cast<long>(kMaxSceneObjects - reading_->entries.size()))
            throw BuildError(what + ": count " + json_excerpt(count) + " is out of range (a scene holds at most " +
                             std::to_string(kMaxSceneObjects) + " objects)");
        Vec3 step = r.contains("step") ? vec3_of(r["step"], what + " step") : Vec3(0.0f);
        Vec3 row_step = r.contains("row_step") ? vec3_of(r["row_step"], what + " row_step") : Vec3(0.0f);
        Vec3 base = def.contains("position") ? vec3_of(def["position"], where + " position") : Vec3(0.0f);
        // Removed so that the copies do not carry a repeat themselves. r and count refer into the
        // erased value and must not be used from here on.
        def.erase("repeat");
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                // With 3 columns, the copy at i = 1, j = 2 is number 2 * 3 + 1 = 7 and lies at
                // base + step + 2 * row_step. The children are still in def, so each copy gets its
                // whole subtree.
                Vec3 p = base + step * static_cast<float>(i) + row_step * static_cast<float>(j);
                std::string copy = name + " (" + std::to_string(j * nx + i) + ")";
                Json one = def;
                one["name"] = copy;
                one["position"] = {p.x, p.y, p.z};
                add_definition(std::move(one), parent, parent_path.empty() ? copy : parent_path + "/" + copy, chain, inner,
                               prefab_children, depth);
            }
        return;
    }
    add_definition(std::move(def), parent, path, chain, inner, prefab_children, depth);
}

void SceneBuilder::check_keys(const Json& def, const std::string& where) {
    for (auto it = def.begin(); it != def.end(); ++it)
        if (!kObjectKeys.count(it.key()) && it.key() != "comment")
            throw BuildError(where + ": unknown key '" + it.key() + "'");
}

void SceneBuilder::add_definition(Json def, int parent, const std::string& path, const std::vector<std::string>& chain,
                                  const std::vector<std::string>& inner, std::size_t prefab_children, int depth) {
    // Tested for every object, since the check on repeat counts the copies but not the children
    // each of them brings.
    if (reading_->entries.size() >= kMaxSceneObjects)
        throw BuildError(where(path) + ": a scene holds at most " + std::to_string(kMaxSceneObjects) + " objects");
    Json children;
    if (auto it = def.find("children"); it != def.end()) {
        // Children leave the definition before it is stored, because each of them becomes an entry
        // of its own.
        children = std::move(*it);
        def.erase(it);
        if (!children.is_array()) throw BuildError(where(path) + ": \"children\" is a list");
    }
    int index = static_cast<int>(reading_->entries.size());
    // Copied out first, since the next statement moves def away.
    std::string name = def["name"].get<std::string>();
    reading_->entries.push_back({std::move(def), parent, depth, std::move(name), {}, {}});
    // Without a "children" key the value is null and its size 0. The first prefab_children items
    // came with the prefab and carry the inner chain; the others were written at the instance,
    // outside that prefab, and carry the outer one. The parent is passed as an index, which stays
    // right when entries grows and moves its elements.
    for (std::size_t k = 0; k < children.size(); ++k)
        expand(std::move(children[k]), index, path, k < prefab_children ? inner : chain);
}

// Advances the build by at most budget objects. True means no error so far, not that the scene is
// complete; finished_ records that.
bool SceneBuilder::step(std::size_t budget, std::string& error) {
    if (finished_) return true;
    if (!parsed_) {
        parsed_ = true;
        scene_ = std::make_unique<Scene>();
        scene_->name_ = scene_name_;
        if (!plan(error)) return false;
        objects_.assign(plan_->entries.size(), nullptr);
        if (budget != static_cast<std::size_t>(-1)) return true;  // reading was this frame's work
    }
    std::vector<ScenePlan::Entry>& entries = plan_->entries;
    try {
        // created_ persists between calls, so each resumes where the last one stopped: after the
        // reading call, 250 entries with a budget of 100 are made as 100, 100 and 50, and that
        // last call goes on to the components.
        for (; created_ < entries.size() && budget > 0; ++created_, --budget) {
            ScenePlan::Entry& s = entries[created_];
            // The plan lists parents first, so the parent's object has already been created,
            // possibly by an earlier call.
            Transform* parent = s.parent >= 0 ? &objects_[static_cast<std::size_t>(s.parent)]->transform() : nullptr;
            GameObject* o = world_.create_in(*scene_, s.name, parent);
            objects_[created_] = o;
            // The first build interprets the definition and leaves the result in the plan; later
            // builds apply the prepared values without looking at the JSON again.
            if (!s.object) s.object = read_object(s.def, created_);
            const ScenePlan::PreparedObject& p = *s.object;
            if (p.tag) o->set_tag(*p.tag);
            if (p.layer) o->set_layer(*p.layer);
            if (p.active) o->set_active(*p.active);
            if (p.position) o->transform().set_local_position(*p.position);
            if (p.rotation) o->transform().set_local_euler_angles(*p.rotation);
            if (p.scale) o->transform().set_local_scale(*p.scale);
        }
    } catch (const BuildError& e) {
        error = e.what();
        return false;
    }
    if (created_ < entries.size()) return true;
    try {
        // This pass ignores the budget and runs whole within one call, after the last object
        // exists.
        if (!add_components(error)) return false;
    } catch (const Json::exception& e) {
        error = origin_ + ": " + e.what();
        return false;
    }
    finished_ = true;
    return true;
}

// Parses the object's own keys into optionals. A missing key stays empty, so step leaves what the
// new object started with; a key of the wrong shape throws with the object's path.
ScenePlan::PreparedObject SceneBuilder::read_object(const Json& d, std::size_t entry) const {
    ScenePlan::PreparedObject p;
    auto key = [&](const char* name) -> const Json* {
        auto it = d.find(name);
        return it == d.end() ? nullptr : &*it;
    };
    if (const Json* tag = key("tag")) {
        if (!tag->is_string()) throw BuildError(where(entry) + ": \"tag\" is a string");
        p.tag = tag->get<std::string>();
    }
    if (const Json* j = key("layer")) {
        int layer = -1;
        // The integer test comes first so that a number written as 3.0 is refused like any other
        // fraction; 32 is a whole number but fails the range.
        if (!j->is_number_integer() || !json_to_int(*j, layer) || layer < 0 || layer > 31)
            throw BuildError(where(entry) + ": \"layer\" is a whole number from 0 to 31, found " + json_excerpt(*j));
        p.layer = layer;
    }
    if (const Json* j = key("active")) {
        if (!j->is_boolean()) throw BuildError(where(entry) + ": \"active\" is true or false");
        p.active = j->get<bool>();
    }
    auto vec3_at = [&](const Json& j, const char* name) {
        Vec3 v{0.0f};
        if (!read_vec3(j, v)) throw BuildError(vec3_problem(where(entry) + " " + name, j));
        return v;
    };
    if (const Json* j = key("position")) p.position = vec3_at(*j, "position");
    if (const Json* j = key("rotation")) p.rotation = vec3_at(*j, "rotation");
    if (const Json* j = key("scale")) p.scale = vec3_at(*j, "scale");
    return p;
}

// Looks up the types one entry names. The list is stored only when all of them are known, so after
// an error the entry still counts as unread.
bool SceneBuilder::read_component_types(ScenePlan::Entry& s, std::size_t entry, std::string& error) const {
    const TypeRegistry& types = TypeRegistry::instance();
    std::vector<ScenePlan::PreparedComponent> list;
    if (auto comps = s.def.find("components"); comps != s.def.end()) {
        if (!comps->is_array()) {
            error = where(entry) + ": \"components\" is a list";
            return false;
        }
        for (const Json& c : *comps) {
            auto type_it = c.is_object() ? c.find("type") : c.end();
            if (!c.is_object() || type_it == c.end() || !type_it->is_string()) {
                error = where(entry) + ": a component needs a \"type\", found " + json_excerpt(c);
                return false;
            }
            const std::string& type = type_it->get_ref<const std::string&>();
            const TypeInfo* info = types.find(type);
            if (!info || !info->create) {
                error = where(entry) + ": unknown component type '" + type + "'";
                return false;
            }
            // The object already has its transform, so a null type tells add_components to read
            // the fields into that one instead of creating another.
            list.push_back({type == "Transform" ? nullptr : info, {}, {}, false});
        }
    }
    s.components = std::move(list);
    return true;
}

bool SceneBuilder::add_components(std::string& error) {
    std::vector<ScenePlan::Entry>& entries = plan_->entries;
    static const std::set<std::string> kComponentKeys = {"type", "comment"};
    static const std::set<std::string> kBehaviourKeys = {"type", "comment", "enabled"};
    // All components first, so that references can name any of them.
    std::vector<Component*> made;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ScenePlan::Entry& s = entries[i];
        if (!s.components && !read_component_types(s, i, error)) return false;
        GameObject* object = objects_[i];
        // The extra one is the transform.
        object->reserve_components(1 + s.components->size());
        for (const ScenePlan::PreparedComponent& p : *s.components)
            made.push_back(p.type ? object->add_component(p.type->create()) : &object->transform());
    }
    GameObject* object = nullptr;  // the one whose components are read
    // Returns an empty string on success, else the problem. Null clears the reference. The capture
    // is by reference, so the decoder sees whichever object the loop below has set, and relative
    // paths start from there.
    const JsonFieldReader::RefDecoder decode_ref = [&](const Json& j, RefField& f) -> std::string {
        if (j.is_null()) {
            f.assign(nullptr);
            return {};
        }
        if (!j.is_string()) return "a reference is a path of names, found " + json_excerpt(j);
        GameObject* target = resolve_path(scene_->roots_, object, j.get_ref<const std::string&>());
        if (!target) return "no object at '" + j.get<std::string>() + "'";
        if (!f.assign(target)) return "'" + j.get<std::string>() + "' has no " + f.target_type();
        return {};
    };
    // Here null is refused along with everything else that is not a string, and a failure is
    // reported through err with a null result.
    const JsonFieldReader::TargetDecoder decode_target = [&](const Json& j, std::string& err) -> GameObject* {
        if (!j.is_string()) {
            err = "a target is a path of names, found " + json_excerpt(j);
            return nullptr;
        }
        GameObject* target = resolve_path(scene_->roots_, object, j.get_ref<const std::string&>());
        if (!target) err = "no object at '" + j.get<std::string>() + "'";
        return target;
    };
    // Runs through made in step with both loops, so it has to advance exactly once per prepared
    // component, whichever way that component is read.
    std::size_t next = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::vector<ScenePlan::PreparedComponent>& prepared = *entries[i].components;
        object = objects_[i];
        for (std::size_t k = 0; k < prepared.size(); ++k) {
            ScenePlan::PreparedComponent& p = prepared[k];
            Component* comp = made[next++];
            auto what = [&] { return where(i) + " component '" + comp->type_name() + "'"; };
            // An earlier build recorded this component's fields, so they are played back;
            // references are still decoded anew, because they must point to this build's objects.
            if (p.read) {
                const TapePlayed played = play_fields(*comp, p.fields, decode_ref, decode_target);
                // A component whose field list is not the one recorded is read from its JSON.
                if (!played.mismatched) {
                    // A value is recorded only for components that proved to be a Behaviour, which
                    // is what permits the static_cast.
                    if (p.enabled) static_cast<Behaviour*>(comp)->set_enabled(*p.enabled);
                    if (!played.error.empty()) {
                        error = what() + " " + played.error;
                        return false;
                    }
                    if (std::string problem = comp->load_problem(); !problem.empty()) {
                        error = what() + " " + problem;
                        return false;
                    }
                    continue;
                }
            }
            // The index fits because the prepared list has one item for each component in the
            // JSON, the Transform included.
            const Json& c = entries[i].def.at("components").at(k);
            // Cleared now and set again only after every check below has passed, so an error
            // midway leaves this component to be read from its JSON next time.
            p.read = false;
            p.enabled.reset();
            p.fields = {};
            JsonFieldReader reader(c, decode_ref, decode_target);
            record_fields(*comp, c, reader, p.fields);
            auto* behaviour = dynamic_cast<Behaviour*>(comp);
            if (auto enabled = c.find("enabled"); behaviour && enabled != c.end()) {
                if (!enabled->is_boolean()) {
                    error = what() + ": \"enabled\" is true or false";
                    return false;
                }
                behaviour->set_enabled(enabled->get<bool>());
                p.enabled = enabled->get<bool>();
            }
            if (!reader.error().empty()) {
                error = what() + " " + reader.error();
                return false;
            }
            // Keys that no field asked for are errors, apart from "type", "comment" and, on a
            // Behaviour only, "enabled".
            auto unknown = reader.unknown_keys(behaviour ? kBehaviourKeys : kComponentKeys);
            if (!unknown.empty()) {
                error = what() + " field '" + unknown.front() + "': no such field";
                return false;
            }
            // Asked last, when the fields hold their loaded values; an empty answer means there is
            // no problem.
            if (std::string problem = comp->load_problem(); !problem.empty()) {
                error = what() + " " + problem;
                return false;
            }
            p.read = true;
        }
    }
    return true;
}

// ---- copies ------------------------------------------------------------------------------------

namespace {

// Lists an object before its children, so clone_hierarchy has made a parent's copy by the time a
// child needs it.
void collect(const GameObject& o, std::vector<const GameObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform().children()) collect(c->game_object(), out);
}

// Writes a reference as [index, generation] instead of a path, so that decoding can look it up
// among the copied ids.
Json encode_id(const RefField& f) {
    ObjectId id = f.id();
    return Json::array({id.index, id.generation});
}

}  // namespace

// Works in two passes. The first creates the objects and components in the staging scene and
// records which new id belongs to which old one; the second copies the fields, when every id a
// reference may need is known. The copied root has no parent and gets "(Clone)" after its name.
GameObject* clone_hierarchy(World& world, const GameObject& original) {
    std::vector<const GameObject*> sources;
    collect(original, sources);
    std::map<std::uint64_t, ObjectId> remap;  // original object or component → its copy
    // The index takes the upper 32 bits and the generation the lower: index 5, generation 2
    // becomes 5 * 2^32 + 2.
    auto key = [](ObjectId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; };
    std::vector<GameObject*> copies;
    std::map<const GameObject*, GameObject*> copy_of;
    const TypeRegistry& types = TypeRegistry::instance();

    for (const GameObject* src : sources) {
        Transform* parent = src == &original ? nullptr : &copy_of[&src->transform().parent()->game_object()]->transform();
        GameObject* dst = world.create_in(world.staging(), src == &original ? src->name() + "(Clone)" : src->name(), parent);
        dst->set_tag(src->tag());
        dst->set_layer(src->layer());
        dst->set_active(src->active_self());
        dst->transform().set_local_position(src->transform().local_position());
        dst->transform().set_local_rotation(src->transform().local_rotation());
        dst->transform().set_local_scale(src->transform().local_scale());
        copy_of[src] = dst;
        copies.push_back(dst);
        remap[key(src->id())] = dst->id();
        remap[key(src->transform().id())] = dst->transform().id();
        for (const auto& c : src->components()) {
            if (dynamic_cast<const Transform*>(c.get())) continue;
            const TypeInfo* info = types.find(c->type_name());
            // A type that cannot be created by name is left out of the copy. The field pass skips
            // by the same test, and the two must agree or fields would go to the wrong component.
            if (!info || !info->create) continue;
            Component* made = dst->add_component(info->create());
            remap[key(c->id())] = made->id();
        }
    }
    auto decode = [&](const Json& j, RefField& f) -> std::string {
        if (!j.is_array() || j.size() != 2) return {};
        ObjectId id{j[0].get<std::uint32_t>(), j[1].get<std::uint32_t>()};
        auto it = remap.find(key(id));
        // A reference inside the hierarchy moves to the copy, and one that leads outside keeps its
        // id: a cloned cart refers to its own cloned wheel but to the same barn as before.
        f.set_id(it != remap.end() ? it->second : id);
        return {};
    };
    auto decode_target = [&](const Json& j, std::string&) -> GameObject* {
        if (!j.is_array() || j.size() != 2) return nullptr;
        ObjectId id{j[0].get<std::uint32_t>(), j[1].get<std::uint32_t>()};
        auto it = remap.find(key(id));
        return dynamic_cast<GameObject*>(ObjectDb::get(it != remap.end() ? it->second : id));
    };
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const auto& src_comps = sources[i]->components();
        const auto& dst_comps = copies[i]->components();
        // The two indices advance separately, since skipped components have no counterpart: if the
        // source has a transform, a skipped component and a light, the light at s = 2 pairs with d
        // = 1.
        std::size_t d = 1;  // both start with their transform
        for (std::size_t s = 1; s < src_comps.size() && d < dst_comps.size(); ++s) {
            const TypeInfo* info = types.find(src_comps[s]->type_name());
            if (!info || !info->create) continue;
            Json j;
            JsonFieldWriter writer(j, encode_id);
            // The values travel through JSON by way of fields, so state that a component does not
            // list there is not carried over.
            src_comps[s]->fields(writer);
            JsonFieldReader reader(j, decode, decode_target);
            dst_comps[d]->fields(reader);
            // The enabled flag is copied on its own, just as scene loading handles it apart from
            // the fields.
            if (auto* sb = dynamic_cast<const Behaviour*>(src_comps[s].get()))
                static_cast<Behaviour*>(dst_comps[d].get())->set_enabled(sb->enabled());
            ++d;
        }
    }
    // The original was collected first, so the first copy is the new root.
    return copies.front();
}

}  // namespace furrow
