#pragma once
// Materials: a colour (with alpha) and an optional picture, shared by name. The library holds
// one material per name for the whole run, like an asset: changing a shared material changes
// every renderer that draws with it. A renderer's own copy (MeshRenderer::material()) is not
// in the library.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/fields.hpp"

namespace furrow {

struct Material {
    std::string name;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// A picture name, or "" for plain colour.
    std::string texture;

    /// Drawn blended (after the opaque ones) when its alpha is below 1.
    bool transparent() const { return color.a < 1.0f; }
};

class MaterialLibrary {
public:
    static MaterialLibrary& instance();

    /// Sets a material's colour and picture, adding it when the library lacks it.
    Material& define(std::string_view name, const Color& color, std::string_view texture = "");
    /// The shared material of that name; a name the library lacks gets a plain white one.
    Material& get(std::string_view name);
    /// The shared material, or null when the library lacks it.
    const Material* find(std::string_view name) const;
    std::size_t size() const { return materials_.size(); }
    /// Forgets every material (tests; a renderer only ever holds names).
    void clear() { materials_.clear(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Boxed, so a reference stays valid while other materials are added.
    std::unordered_map<std::string, std::unique_ptr<Material>, Hash, std::equal_to<>> materials_;
};

inline MaterialLibrary& materials() { return MaterialLibrary::instance(); }

}  // namespace furrow
