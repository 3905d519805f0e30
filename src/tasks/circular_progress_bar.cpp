#include "tasks/circular_progress_bar.hpp"

#include "platform/ui/image.hpp"
#include "platform/world.hpp"

namespace furrow {

void CircularProgressBar::on_enable() { circularSilder->set_fill_amount(0.0f); }

// The widget clamps at 1, so the bar stays full once there.
void CircularProgressBar::on_frame() {
    circularSilder->set_fill_amount(circularSilder->fill_amount() + game_time().delta_time / time);
}

void CircularProgressBar::fields(FieldVisitor& v) {
    v("circularSilder", circularSilder);
    v("time", time);
}

}  // namespace furrow
