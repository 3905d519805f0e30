/*
 * Lists the mesh kinds and settles which material a renderer draws with: its own copy if there is
 * one, else the library's entry for its material name, else a plain default. The own copy is made
 * lazily from the shared entry. The field list keeps to the same rules while a visitor reads or
 * writes the values.
 */
#include "platform/render_model/mesh_renderer.hpp"

#include <algorithm>
#include <array>

namespace furrow {
namespace {

constexpr std::array<std::string_view, 18> kMeshKinds{
    "box",   "cylinder", "sphere", "capsule", "plane", "cone",   "wheel",      "wheat",       "tree",
    "fence", "cart",     "horse",  "cab",     "bonnet", "exhaust", "rear_wheel", "front_wheel", "decal"};

}  // namespace

std::span<const std::string_view> mesh_kinds() { return kMeshKinds; }

bool is_mesh_kind(std::string_view kind) {
    return std::find(kMeshKinds.begin(), kMeshKinds.end(), kind) != kMeshKinds.end();
}

Material& MeshRenderer::shared_material() { return materials().get(material_name_); }

void MeshRenderer::set_shared_material(const std::string& name) {
    material_name_ = name;
    own_.reset();
}

Material& MeshRenderer::material() {
    // Looked up with find rather than get, so copying an undefined name adds nothing to the
    // library; the copy then starts plain white.
    if (!own_) {
        const Material* shared = materials().find(material_name_);
        own_ = shared ? std::make_unique<Material>(*shared) : std::make_unique<Material>();
        own_->name = material_name_ + " (Instance)";
    }
    return *own_;
}

void MeshRenderer::set_material(const Material& m) { own_ = std::make_unique<Material>(m); }

const Material& MeshRenderer::drawn_material() const {
    static const Material kDefault;
    if (own_) return *own_;
    const Material* shared = materials().find(material_name_);
    return shared ? *shared : kDefault;
}

void MeshRenderer::fields(FieldVisitor& v) {
    v("mesh", mesh);
    v("size", size);
    v("segments", segments);
    // Clamped after the visitor may have written it: a 2 from a scene file becomes 3.
    segments = std::max(segments, 3);
    v("cast_shadows", cast_shadows);
    v("receive_shadows", receive_shadows);
    // A new shared name drops the own copy, as set_shared_material does.
    const std::string name_before = material_name_;
    v("material", material_name_);
    if (material_name_ != name_before) own_.reset();
    // The own copy: a flag to make or drop it, and the drawn colour and picture, whose writes go
    // to the own copy (making it), as a behaviour writing material().color would.
    bool own = has_own_material();
    v("own_material", own);
    if (own != has_own_material()) {
        if (own) material();
        else own_.reset();
    }
    // Visited through a local and compared afterwards, so a visitor that only reads, or writes the
    // same colour, does not force an own copy into being.
    Color color = drawn_material().color;
    v("color", color);
    if (color != drawn_material().color) material().color = color;
    std::string texture = drawn_material().texture;
    v("texture", texture);
    if (texture != drawn_material().texture) material().texture = texture;
}

void MeshRenderer::methods(MethodTable<MeshRenderer>& m) {
    m.add("SetSharedMaterial", &MeshRenderer::set_shared_material);
}

}  // namespace furrow
