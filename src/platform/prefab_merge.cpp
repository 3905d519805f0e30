/*
 * Merges a patch into a full definition in place: removals first, then plain keys, components and
 * children, and overrides last. Paths are walked one name at a time, and an instance met on the
 * way is resolved before its children are searched. Merging into a descendant calls
 * merge_definition again, so nested patches follow the same order. Errors are thrown as they are
 * found, which leaves the base with the changes made up to then.
 */
#include "platform/prefab_merge.hpp"

#include <string_view>
#include <vector>

namespace furrow {
namespace {

std::string where_of(const std::string& file, const std::string& path) { return file + ": object '" + path + "'"; }

// Run on both lists before types are compared, so the matching loop can read "type" without
// checking again.
void require_component(const Json& c, const std::string& where) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        throw DefinitionError(where + ": a component needs a \"type\", found " + json_excerpt(c));
}

// The k-th component of a type in the patch merges into the k-th of that type in the base, field
// by field; any further ones are added.
void merge_components(Json& base, const Json& list, const std::string& where) {
    if (!list.is_array()) throw DefinitionError(where + ": \"components\" is a list");
    // Indexing creates a null entry when the base has no components, and the next line turns it
    // into an empty list.
    Json& comps = base["components"];
    if (comps.is_null()) comps = Json::array();
    if (!comps.is_array()) throw DefinitionError(where + ": \"components\" is a list");
    for (const Json& c : comps) require_component(c, where);
    // Matching stops at the base's own components, so one the patch has just added is not merged
    // into by the next. With one BoxCollider in the base and two in the patch, the first merges
    // and the second is appended.
    const std::size_t own = comps.size();
    std::vector<bool> used(own, false);
    for (const Json& c : list) {
        require_component(c, where);
        std::size_t i = 0;
        while (i < own && (used[i] || comps[i]["type"] != c["type"])) ++i;
        if (i == own) {
            comps.push_back(c);
            continue;
        }
        used[i] = true;
        // A field's value is replaced whole, nested objects and lists included; fields the patch
        // leaves out keep the base's value.
        for (auto f = c.begin(); f != c.end(); ++f) comps[i][f.key()] = f.value();
    }
}

// The position of `def`'s child named `name` among the first `limit` of its list, or -1; two of
// that name are ambiguous.
long find_child(Json& def, std::string_view name, const std::string& where, const std::string& what,
                std::size_t limit = static_cast<std::size_t>(-1)) {
    if (!def.contains("children")) return -1;
    const Json& kids = def["children"];
    if (!kids.is_array()) throw DefinitionError(where + ": \"children\" is a list");
    long found = -1;
    // The limit keeps children appended during a merge out of the search.
    for (std::size_t k = 0; k < kids.size() && k < limit; ++k) {
        const Json& c = kids[k];
        if (!c.is_object() || !c.contains("name") || !c["name"].is_string() || c["name"].get_ref<const std::string&>() != name)
            continue;
        // The search runs on after a match just to find this case; taking the first would patch or
        // remove an arbitrary one of the two.
        if (found >= 0) throw DefinitionError(where + ": " + what + ": two children are named '" + std::string(name) + "'");
        found = static_cast<long>(k);
    }
    return found;
}

// Holds the parent and an index rather than the child itself, because removal needs the list. It
// holds good only until that list changes.
struct Located {
    Json* parent;       // the full definition holding the child
    std::size_t index;  // the child's place in its "children"
    std::string path;   // the child's object path
};

// The descendant at `rel` ("Seat/RidingPoint") below `def`, resolving instances on the way down.
Located locate(Json& def, const std::string& rel, const std::string& file, const std::string& path,
               const std::string& what, const ResolvePrefab& resolve) {
    const std::string where = where_of(file, path);
    Json* at = &def;
    std::string at_path = path;
    std::string_view rest = rel;
    for (;;) {
        std::size_t slash = rest.find('/');
        std::string_view name = rest.substr(0, slash);
        // Catches an empty path as well as a leading, doubled or trailing slash: "Seat/" finds
        // Seat and then meets an empty name.
        if (name.empty()) throw DefinitionError(where + ": " + what + ": a path of names, like \"Seat/RidingPoint\"");
        long k = find_child(*at, name, where, what);
        if (k < 0)
            throw DefinitionError(where + ": " + what + ": no child '" + std::string(name) + "' in '" + at_path + "'");
        Json& child = (*at)["children"][static_cast<std::size_t>(k)];
        std::string child_path = at_path + "/" + std::string(name);
        // The last child is returned unresolved: removing it does not need its full definition,
        // and merge_into_child resolves it itself.
        if (slash == std::string_view::npos) return {at, static_cast<std::size_t>(k), child_path};
        // Without this the next name would be searched only among the keys of the instance,
        // missing the children its prefab brings.
        if (child.contains("prefab")) resolve(child, child_path);
        at = &child;
        at_path = std::move(child_path);
        rest = rest.substr(slash + 1);
    }
}

// Merges into a descendant: an instance is first resolved, so that the patch can reach what its
// own prefab brings.
void merge_into_child(Json& child, const Json& patch, const std::string& file, const std::string& path,
                      const std::string& what, const ResolvePrefab& resolve) {
    const std::string where = where_of(file, path);
    if (!patch.is_object()) throw DefinitionError(where + ": " + what + ": expected an object, found " + json_excerpt(patch));
    // merge_definition skips a "prefab" key, so without this error the request would be dropped
    // silently.
    if (patch.contains("prefab"))
        throw DefinitionError(where + ": " + what + ": \"prefab\" cannot change; remove the child and add another");
    if (child.contains("prefab")) resolve(child, path);
    merge_definition(child, patch, file, path, resolve);
}

}  // namespace

// The count returned covers children added directly to this base; those added further down by
// nested merges are left out.
std::size_t merge_definition(Json& base, const Json& patch, const std::string& file, const std::string& path,
                             const ResolvePrefab& resolve) {
    const std::string where = where_of(file, path);
    // Removal comes first, so that a child of the same name can then be added in its place.
    if (patch.contains("remove")) {
        const Json& list = patch["remove"];
        if (!list.is_array()) throw DefinitionError(where + ": \"remove\" is a list of child paths");
        for (const Json& rel : list) {
            if (!rel.is_string()) throw DefinitionError(where + ": \"remove\" is a list of child paths, found " + json_excerpt(rel));
            std::string what = "remove '" + rel.get<std::string>() + "'";
            // Each path is looked up after the earlier removals, so the index fits the list as it
            // now stands. A path below something already removed is therefore an error.
            Located l = locate(base, rel.get<std::string>(), file, path, what, resolve);
            Json& kids = (*l.parent)["children"];
            kids.erase(kids.begin() + static_cast<long>(l.index));
        }
    }
    std::size_t added = 0;
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        // These keys do not belong in the merged result: "remove" and "override" have their own
        // passes, and the other two are dropped.
        if (key == "prefab" || key == "comment" || key == "remove" || key == "override") continue;
        if (key == "components") {
            merge_components(base, value, where);
        } else if (key == "children") {
            if (!value.is_array()) throw DefinitionError(where + ": \"children\" is a list");
            if (!base.contains("children")) base["children"] = Json::array();
            // Only what the prefab brought is matched: children the patch adds are all kept.
            const std::size_t own = base["children"].is_array() ? base["children"].size() : 0;
            for (const Json& c : value) {
                if (!c.is_object() || !c.contains("name") || !c["name"].is_string())
                    throw DefinitionError(where + ": an object needs a \"name\", found " + json_excerpt(c));
                const std::string& name = c["name"].get_ref<const std::string&>();
                std::string child_path = path + "/" + name;
                // With the limit at the prefab's own children, two new ones both named "Wheel" are
                // appended side by side, while a name the prefab already uses merges.
                long k = find_child(base, name, where, "child '" + name + "'", own);
                if (k < 0) {
                    base["children"].push_back(c);
                    ++added;
                } else {
                    merge_into_child(base["children"][static_cast<std::size_t>(k)], c, file, child_path,
                                     "child '" + name + "'", resolve);
                }
            }
        } else {
            // Plain values are replaced whole, not merged, and "name" is among them, so an
            // instance can rename its root.
            base[key] = value;
        }
    }
    if (patch.contains("override")) {
        const Json& map = patch["override"];
        if (!map.is_object())
            throw DefinitionError(where + ": \"override\" is {\"Child/Path\": {...}, ...}, found " + json_excerpt(map));
        for (auto it = map.begin(); it != map.end(); ++it) {
            std::string what = "override '" + it.key() + "'";
            // The plain-key rule would otherwise rename the child, and later paths through the old
            // name would fail.
            if (it.value().is_object() && it.value().contains("name"))
                throw DefinitionError(where + ": " + what + ": \"name\" cannot change");
            // Running after the children pass lets a path reach a child this same patch has added.
            Located l = locate(base, it.key(), file, path, what, resolve);
            merge_into_child((*l.parent)["children"][l.index], it.value(), file, l.path, what, resolve);
        }
    }
    return added;
}

}  // namespace furrow
