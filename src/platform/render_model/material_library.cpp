/*
 * Keeps one boxed material per name: define goes through get, which creates what is lacking, and
 * then overwrites in place, so references already handed out see the change, while find only looks
 * and never adds an entry.
 */
#include "platform/render_model/material_library.hpp"

namespace furrow {

MaterialLibrary& MaterialLibrary::instance() {
    static MaterialLibrary library;
    return library;
}

Material& MaterialLibrary::define(std::string_view name, const Color& color, std::string_view texture) {
    Material& m = get(name);
    m.color = color;
    m.texture = texture;
    return m;
}

Material& MaterialLibrary::get(std::string_view name) {
    auto it = materials_.find(name);
    if (it == materials_.end()) {
        auto m = std::make_unique<Material>();
        m->name = name;
        it = materials_.emplace(std::string(name), std::move(m)).first;
    }
    return *it->second;
}

const Material* MaterialLibrary::find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second.get();
}

}  // namespace furrow
