#pragma once
// Shows one list of objects and hides another when the scene starts, and once more on the next
// frame, after the level's own set-up; `destroy_hide` does the reverse.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class DestroyObjects : public Behaviour {
    FURROW_TYPE(DestroyObjects)

public:
    std::vector<Ref<GameObject>> objects_to_destroy;
    std::vector<Ref<GameObject>> Showable;
    Ref<GameObject> TrukOffable;

    /// Shows `objects_to_destroy`, then hides `Showable`.
    void otherlevels();
    /// Hides `objects_to_destroy`, then shows `Showable`.
    void destroy_hide();

    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<DestroyObjects>& m);

private:
    Sequence second_pass();  // the next frame, after the level's own set-up: otherlevels once more
};

}  // namespace furrow
