#include "tasks/pic_objec_script.hpp"

#include "tasks/boriwala_farmer_movement.hpp"
#include "tasks/cart_guidance.hpp"

namespace furrow {

void PicObjecScript::on_first_frame() {
    status = true;
    counter = 0;
}

void PicObjecScript::PicFunction() {
    ++counter;
    // More picks than sacks end the handler at the missing sack, as a missing object does.
    for (std::size_t i = 0; i < static_cast<std::size_t>(counter); ++i) {
        ObjectstoPic.at(i)->set_active(false);
        ObjectsToDrop.at(i)->set_active(true);
    }
    status = false;
    // The guidance moves from the sack pile to the destination.
    marker_of_named("PicableBoria").set_active(false);
    marker_of_named("DropableBoria").set_active(true);
    ButtonToPic->set_active(false);
}

void PicObjecScript::fields(FieldVisitor& v) {
    v("ObjectstoPic", ObjectstoPic);
    v("ObjectsToDrop", ObjectsToDrop);
    v("ButtonToPic", ButtonToPic);
    v("ButtonToDrop", ButtonToDrop);
    v("player", player);
    v("counter", counter);
    v("dropcounter", dropcounter);
    v("status", status);
}

void PicObjecScript::methods(MethodTable<PicObjecScript>& m) { m.add("PicFunction", &PicObjecScript::PicFunction); }

}  // namespace furrow
