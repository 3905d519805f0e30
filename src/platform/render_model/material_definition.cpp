/*
 * Holds a material's values as component fields and writes them to the shared library, where a
 * later definition of the same name overwrites an earlier one.
 */
#include "platform/render_model/material_definition.hpp"

#include "platform/render_model/material_library.hpp"

namespace furrow {

void MaterialDefinition::apply() { materials().define(material, color, texture); }

void MaterialDefinition::fields(FieldVisitor& v) {
    v("material", material);
    v("color", color);
    v("texture", texture);
}

void MaterialDefinition::methods(MethodTable<MaterialDefinition>& m) { m.add("Apply", &MaterialDefinition::apply); }

}  // namespace furrow
