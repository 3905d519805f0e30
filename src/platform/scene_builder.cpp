#include "platform/scene_builder.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const std::set<std::string> kObjectKeys = {"name", "tag",    "layer",      "active",  "position", "rotation",
                                           "scale", "prefab", "repeat",    "components", "children"};

Vec3 vec3_of(const Json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        throw BuildError(what + ": expected [x, y, z], found " + j.dump());
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The object a reference path names, seen from `from` inside `scene`'s roots.
GameObject* resolve_path(const std::vector<GameObject*>& roots, GameObject* from, std::string_view path) {
    if (path == ".") return from;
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
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    for (GameObject* root : roots) {
        if (root->name() != first) continue;
        Transform* t = rest.empty() ? &root->transform() : root->transform().find(rest);
        if (t) return &t->game_object();
    }
    return nullptr;
}

}  // namespace

std::string object_path(const GameObject& object) {
    std::string path = object.name();
    for (Transform* t = object.transform().parent(); t; t = t->parent()) path = t->game_object().name() + "/" + path;
    return path;
}

bool parse_json_file(const std::filesystem::path& file, Json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    std::string text = buf.str();
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::parse_error& e) {
        std::size_t line = 1, col = 1;
        for (std::size_t i = 0; i < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        error = file.string() + ":" + std::to_string(line) + ":" + std::to_string(col > 1 ? col - 1 : col) + ": " + what;
        return false;
    }
}

SceneBuilder::SceneBuilder(World& world, std::string scene_name, std::filesystem::path file)
    : world_(world), scene_name_(std::move(scene_name)), file_(std::move(file)) {}

// A build that is given up takes its objects with it; no callback of theirs ever ran.
SceneBuilder::~SceneBuilder() = default;

bool SceneBuilder::build_all(std::string& error) { return step(static_cast<std::size_t>(-1), error); }

float SceneBuilder::progress() const {
    if (finished_) return 1.0f;
    if (plans_.empty()) return 0.0f;
    return static_cast<float>(created_) / static_cast<float>(plans_.size() + 1);
}

std::unique_ptr<Scene> SceneBuilder::take_scene() { return std::move(scene_); }

std::string SceneBuilder::where(const Planned& plan) const {
    std::string w = plan.origin + ": object '" + (plan.object ? object_path(*plan.object) : plan.def.value("name", "?")) + "'";
    return w;
}

bool SceneBuilder::parse(std::string& error) {
    parsed_ = true;
    scene_ = std::make_unique<Scene>();
    scene_->name_ = scene_name_;
    Json doc;
    if (!parse_json_file(file_, doc, error)) return false;
    try {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            throw BuildError(file_.string() + ": expected {\"objects\": [...]}");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects" && it.key() != "comment")
                throw BuildError(file_.string() + ": unknown key '" + it.key() + "'");
        for (const Json& def : doc["objects"]) expand(def, -1, file_.string(), "", {});
    } catch (const BuildError& e) {
        error = e.what();
        return false;
    }
    return true;
}

Json SceneBuilder::with_prefab(const Json& def, const std::string& where, std::vector<std::string>& chain,
                              std::size_t& prefab_children) {
    std::string name = def["prefab"].is_string() ? def["prefab"].get<std::string>() : "";
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
        throw BuildError(where + ": bad prefab name " + def["prefab"].dump());
    if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
        std::string loop;
        for (const std::string& n : chain) loop += n + " -> ";
        throw BuildError(where + ": prefab '" + name + "' includes itself (" + loop + name + ")");
    }
    chain.push_back(name);
    auto found = prefabs_.find(name);
    if (found == prefabs_.end()) {
        std::filesystem::path file = world_.asset_dir() / "prefabs" / (name + ".json");
        Json p;
        std::string err;
        if (!parse_json_file(file, p, err)) throw BuildError(where + ": prefab '" + name + "': " + err);
        if (!p.is_object())
            throw BuildError(where + ": prefab '" + name + "': " + file.string() + " is not one object definition");
        found = prefabs_.emplace(name, std::move(p)).first;
    }
    Json base = found->second;
    if (base.contains("prefab")) base = with_prefab(base, where, chain, prefab_children);
    prefab_children = base.contains("children") && base["children"].is_array() ? base["children"].size() : 0;
    // The instance's keys go on top: plain keys replace, components merge by type, children add.
    for (auto it = def.begin(); it != def.end(); ++it) {
        const std::string& key = it.key();
        if (key == "prefab") continue;
        if ((key == "components" || key == "children") && !it.value().is_array())
            throw BuildError(where + ": \"" + key + "\" is a list");
        if (key == "components") {
            Json& comps = base["components"];
            if (!comps.is_array()) comps = Json::array();
            std::vector<bool> used(comps.size(), false);
            for (const Json& c : it.value()) {
                bool merged = false;
                for (std::size_t i = 0; i < comps.size() && c.is_object(); ++i) {
                    if (used[i] || comps[i].value("type", "") != c.value("type", "")) continue;
                    for (auto f = c.begin(); f != c.end(); ++f) comps[i][f.key()] = f.value();
                    used[i] = merged = true;
                    break;
                }
                if (!merged) comps.push_back(c);
            }
        } else if (key == "children") {
            Json& kids = base["children"];
            if (!kids.is_array()) kids = Json::array();
            for (const Json& c : it.value()) kids.push_back(c);
        } else {
            base[key] = it.value();
        }
    }
    return base;
}

void SceneBuilder::expand(const Json& def_in, int parent, const std::string& origin, const std::string& parent_path,
                          const std::vector<std::string>& chain) {
    if (!def_in.is_object() || !def_in.contains("name") || !def_in["name"].is_string())
        throw BuildError(origin + ": an object needs a \"name\", found " + def_in.dump().substr(0, 80));
    std::string name = def_in["name"].get<std::string>();
    std::string path = parent_path.empty() ? name : parent_path + "/" + name;
    std::string where = origin + ": object '" + path + "'";
    check_keys(def_in, where);
    // Children a prefab brings are expanded knowing which prefabs they are inside, so that a
    // prefab that includes itself is an error instead of an endless expansion.
    std::vector<std::string> inner = chain;
    std::size_t prefab_children = 0;
    Json def = def_in.contains("prefab") ? with_prefab(def_in, where, inner, prefab_children) : def_in;
    if (def_in.contains("prefab")) check_keys(def, where);

    if (def.contains("repeat")) {
        const Json& r = def["repeat"];
        std::string what = where + " repeat";
        if (!r.is_object() || !r.contains("count")) throw BuildError(what + ": expected {\"count\": ..., \"step\": ...}");
        int nx = 1, ny = 1;
        if (r["count"].is_number_integer()) nx = r["count"].get<int>();
        else if (r["count"].is_array() && r["count"].size() == 2 && r["count"][0].is_number_integer() &&
                 r["count"][1].is_number_integer()) {
            nx = r["count"][0].get<int>();
            ny = r["count"][1].get<int>();
        } else throw BuildError(what + ": \"count\" is a number or [columns, rows]");
        if (nx < 0 || ny < 0 || static_cast<long>(nx) * ny > 100000) throw BuildError(what + ": count out of range");
        Vec3 step = r.contains("step") ? vec3_of(r["step"], what + " step") : Vec3(0.0f);
        Vec3 row_step = r.contains("row_step") ? vec3_of(r["row_step"], what + " row_step") : Vec3(0.0f);
        Vec3 base = def.contains("position") ? vec3_of(def["position"], where + " position") : Vec3(0.0f);
        Json one = def;
        one.erase("repeat");
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                Vec3 p = base + step * static_cast<float>(i) + row_step * static_cast<float>(j);
                std::string copy = name + " (" + std::to_string(j * nx + i) + ")";
                one["name"] = copy;
                one["position"] = {p.x, p.y, p.z};
                add_definition(one, parent, origin, parent_path.empty() ? copy : parent_path + "/" + copy, chain,
                               inner, prefab_children);
            }
        return;
    }
    add_definition(def, parent, origin, path, chain, inner, prefab_children);
}

void SceneBuilder::check_keys(const Json& def, const std::string& where) {
    for (auto it = def.begin(); it != def.end(); ++it)
        if (!kObjectKeys.count(it.key()) && it.key() != "comment")
            throw BuildError(where + ": unknown key '" + it.key() + "'");
}

void SceneBuilder::add_definition(const Json& def, int parent, const std::string& origin, const std::string& path,
                                  const std::vector<std::string>& chain, const std::vector<std::string>& inner,
                                  std::size_t prefab_children) {
    int index = static_cast<int>(plans_.size());
    plans_.push_back({def, parent, origin, nullptr});
    if (!def.contains("children")) return;
    const Json& children = def["children"];
    if (!children.is_array()) throw BuildError(origin + ": object '" + path + "': \"children\" is a list");
    for (std::size_t k = 0; k < children.size(); ++k)
        expand(children[k], index, origin, path, k < prefab_children ? inner : chain);
}

bool SceneBuilder::step(std::size_t budget, std::string& error) {
    if (finished_) return true;
    if (!parsed_) {
        if (!parse(error)) return false;
        if (budget != static_cast<std::size_t>(-1)) return true;  // reading was this frame's work
    }
    try {
        for (; created_ < plans_.size() && budget > 0; ++created_, --budget) {
            Planned& s = plans_[created_];
            const Json& d = s.def;
            Transform* parent = s.parent >= 0 ? &plans_[static_cast<std::size_t>(s.parent)].object->transform() : nullptr;
            GameObject* o = world_.create_in(*scene_, d["name"].get<std::string>(), parent);
            s.object = o;
            std::string what = where(s);
            if (d.contains("tag")) {
                if (!d["tag"].is_string()) throw BuildError(what + ": \"tag\" is a string");
                o->set_tag(d["tag"].get<std::string>());
            }
            if (d.contains("layer")) {
                if (!d["layer"].is_number_integer()) throw BuildError(what + ": \"layer\" is a whole number");
                o->set_layer(d["layer"].get<int>());
            }
            if (d.contains("active")) {
                if (!d["active"].is_boolean()) throw BuildError(what + ": \"active\" is true or false");
                o->set_active(d["active"].get<bool>());
            }
            if (d.contains("position")) o->transform().set_local_position(vec3_of(d["position"], what + " position"));
            if (d.contains("rotation")) o->transform().set_local_euler_angles(vec3_of(d["rotation"], what + " rotation"));
            if (d.contains("scale")) o->transform().set_local_scale(vec3_of(d["scale"], what + " scale"));
        }
    } catch (const BuildError& e) {
        error = e.what();
        return false;
    }
    if (created_ < plans_.size()) return true;
    if (!add_components(error)) return false;
    finished_ = true;
    return true;
}

bool SceneBuilder::add_components(std::string& error) {
    const TypeRegistry& types = TypeRegistry::instance();
    // All components first, so that references can name any of them.
    std::vector<std::vector<Component*>> made(plans_.size());
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        Planned& s = plans_[i];
        if (!s.def.contains("components")) continue;
        const Json& comps = s.def["components"];
        if (!comps.is_array()) {
            error = where(s) + ": \"components\" is a list";
            return false;
        }
        for (const Json& c : comps) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                error = where(s) + ": a component needs a \"type\", found " + c.dump().substr(0, 80);
                return false;
            }
            std::string type = c["type"].get<std::string>();
            const TypeInfo* info = types.find(type);
            if (!info || !info->create) {
                error = where(s) + ": unknown component type '" + type + "'";
                return false;
            }
            if (type == "Transform") {
                made[i].push_back(&s.object->transform());
                continue;
            }
            made[i].push_back(s.object->add_component(info->create()));
        }
    }
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        Planned& s = plans_[i];
        for (std::size_t k = 0; k < made[i].size(); ++k) {
            const Json& c = s.def["components"][k];
            Component* comp = made[i][k];
            std::string what = where(s) + " component '" + comp->type_name() + "'";
            auto decode_ref = [&](const Json& j, RefField& f) -> std::string {
                if (j.is_null()) {
                    f.assign(nullptr);
                    return {};
                }
                if (!j.is_string()) return "a reference is a path of names, found " + j.dump();
                GameObject* target = resolve_path(scene_->roots_, s.object, j.get<std::string>());
                if (!target) return "no object at '" + j.get<std::string>() + "'";
                if (!f.assign(target)) return "'" + j.get<std::string>() + "' has no " + f.target_type();
                return {};
            };
            auto decode_target = [&](const Json& j, std::string& err) -> GameObject* {
                if (!j.is_string()) {
                    err = "a target is a path of names, found " + j.dump();
                    return nullptr;
                }
                GameObject* target = resolve_path(scene_->roots_, s.object, j.get<std::string>());
                if (!target) err = "no object at '" + j.get<std::string>() + "'";
                return target;
            };
            JsonFieldReader reader(c, decode_ref, decode_target);
            comp->fields(reader);
            if (auto* b = dynamic_cast<Behaviour*>(comp); b && c.contains("enabled")) {
                if (!c["enabled"].is_boolean()) {
                    error = what + ": \"enabled\" is true or false";
                    return false;
                }
                b->set_enabled(c["enabled"].get<bool>());
            }
            if (!reader.error().empty()) {
                error = what + " " + reader.error();
                return false;
            }
            std::set<std::string> known = {"type", "comment"};
            if (dynamic_cast<Behaviour*>(comp)) known.insert("enabled");
            auto unknown = reader.unknown_keys(known);
            if (!unknown.empty()) {
                error = what + " field '" + unknown.front() + "': no such field";
                return false;
            }
            if (std::string problem = comp->load_problem(); !problem.empty()) {
                error = what + " " + problem;
                return false;
            }
        }
    }
    return true;
}

// ---- copies ------------------------------------------------------------------------------------

namespace {

void collect(const GameObject& o, std::vector<const GameObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform().children()) collect(c->game_object(), out);
}

Json encode_id(const RefField& f) {
    ObjectId id = f.id();
    return Json::array({id.index, id.generation});
}

}  // namespace

GameObject* clone_hierarchy(World& world, const GameObject& original) {
    std::vector<const GameObject*> sources;
    collect(original, sources);
    std::map<std::uint64_t, ObjectId> remap;  // original object or component → its copy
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
            if (!info || !info->create) continue;
            Component* made = dst->add_component(info->create());
            remap[key(c->id())] = made->id();
        }
    }
    auto decode = [&](const Json& j, RefField& f) -> std::string {
        if (!j.is_array() || j.size() != 2) return {};
        ObjectId id{j[0].get<std::uint32_t>(), j[1].get<std::uint32_t>()};
        auto it = remap.find(key(id));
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
        std::size_t d = 1;  // both start with their transform
        for (std::size_t s = 1; s < src_comps.size() && d < dst_comps.size(); ++s) {
            const TypeInfo* info = types.find(src_comps[s]->type_name());
            if (!info || !info->create) continue;
            Json j;
            JsonFieldWriter writer(j, encode_id);
            src_comps[s]->fields(writer);
            JsonFieldReader reader(j, decode, decode_target);
            dst_comps[d]->fields(reader);
            if (auto* sb = dynamic_cast<const Behaviour*>(src_comps[s].get()))
                static_cast<Behaviour*>(dst_comps[d].get())->set_enabled(sb->enabled());
            ++d;
        }
    }
    return copies.front();
}

}  // namespace furrow
