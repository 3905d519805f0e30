#pragma once
// What an object looks like: a procedural low-poly mesh by kind, its size, and the material it
// is drawn with. The desktop renderer draws every enabled renderer on an active object; behaviours
// switch renderers on and off and change their materials.
//
// Materials follow the usual engine rule: shared_material() is the library's material of the
// renderer's material name, and changing it changes every renderer that uses that name;
// material() gives the renderer its own copy on first use, so changing it changes this renderer
// only. Setting a shared material (by name) drops the own copy.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/behaviour.hpp"
#include "platform/render_model/material_library.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

/// The mesh kinds the renderer builds: "box", "cylinder", "sphere", "capsule", "plane", "cone",
/// "wheel", "wheat", "tree", "fence", "cart", "horse", the tractor's "cab", "bonnet", "exhaust",
/// "rear_wheel" and "front_wheel", and "decal" (a mark lying flat on the ground, in rows).
std::span<const std::string_view> mesh_kinds();
bool is_mesh_kind(std::string_view kind);

class MeshRenderer : public Behaviour {
    FURROW_TYPE(MeshRenderer)

public:
    std::string mesh = "box";
    /// Extent along the object's own x, y and z before its scale: a box's sides, a cylinder's
    /// (and wheel's) diameter in x and z and height in y, a sphere's diameter, a plane's x and z.
    Vec3 size{1.0f, 1.0f, 1.0f};
    /// Sides of round meshes (cylinder, sphere, capsule, cone, wheel); at least 3.
    int segments = 12;
    bool cast_shadows = true;
    bool receive_shadows = true;

    /// The name of the shared material ("" is the plain white default).
    const std::string& shared_material_name() const { return material_name_; }
    /// The library's material this renderer uses by name.
    Material& shared_material();
    /// Uses the library's material of that name from now on, dropping any own copy.
    void set_shared_material(const std::string& name);
    /// This renderer's own material: a copy of the shared one, made on first use.
    Material& material();
    /// Gives this renderer its own material (a copy of `m`).
    void set_material(const Material& m);
    bool has_own_material() const { return own_ != nullptr; }
    /// What the renderer draws with: its own copy, else the shared material (the library's
    /// default white when the name is not defined yet).
    const Material& drawn_material() const;

    /// Enabled and on an active object.
    bool visible() const { return is_active_and_enabled(); }
    /// Half the mesh's extent in the object's own axes (before its scale), for culling.
    Vec3 half_extents() const { return size * 0.5f; }

    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<MeshRenderer>& m);

private:
    std::string material_name_;
    std::unique_ptr<Material> own_;
};

}  // namespace furrow
