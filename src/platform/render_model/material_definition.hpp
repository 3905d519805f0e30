#pragma once
// A shared material given as scene data: when its object loads it defines (or resets) the
// library's material of that name. Scenes and prefabs carry their palette this way.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class MaterialDefinition : public Behaviour {
    FURROW_TYPE(MaterialDefinition)

public:
    /// The material's name in the library.
    std::string material;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string texture;

    /// Writes this definition into the library.
    void apply();

    void on_load() override { apply(); }
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<MaterialDefinition>& m);
};

}  // namespace furrow
