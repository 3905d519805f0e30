/*
 * Slides a dialog in whenever it is enabled and out on request, each time along one axis chosen by
 * a random side from 0 to 3. The slide out ends by deactivating the object, so the next activation
 * starts the slide in again.
 */
#include "frontend/dialog_animation.hpp"

#include "platform/tween.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// 1..9999, both included, from the engine's generator: its remainder by 4 picks the side.
int draw_side() { return world().random().range(1, 10000) % 4; }

}  // namespace

void DialogAnimation::on_enable() { playAnimation(); }

void DialogAnimation::playAnimation() {
    int side = draw_side();
    // Centred first because move_from ends at the current position; a dialog that had slid out
    // would otherwise return off screen.
    transform().set_local_position(Vec3(0.0f));
    // The dialog's world coordinates are screen pixels (its canvas sits at the screen's centre).
    float w = static_cast<float>(world().device().screen_width);
    float h = static_cast<float>(world().device().screen_height);
    const char* key = side < 2 ? "x" : "y";
    // On a 1920 × 1080 screen, side 0 starts at x 1920 and side 3 at y 1080; sides 1 and 2 start
    // at 0.
    float start = side == 0 ? w : side == 3 ? h : 0.0f;
    tween::move_from(game_object(), {{key, start}, {"time", 2.0f}});
}

void DialogAnimation::exitAnimation() {
    int side = draw_side();
    float w = static_cast<float>(world().device().screen_width);
    float h = static_cast<float>(world().device().screen_height);
    const char* key = side < 2 ? "x" : "y";
    float target = side == 0 ? -2.0f * w : side == 1 ? 2.0f * w : side == 2 ? -2.0f * h : 2.0f * h;
    // The callback is given by name, so it must match the entry in methods.
    tween::move_to(game_object(), {{key, target}, {"time", 1.25f}, {"oncomplete", "hideObject"}});
}

void DialogAnimation::hideObject() { game_object().set_active(false); }

void DialogAnimation::methods(MethodTable<DialogAnimation>& m) {
    m.add("playAnimation", &DialogAnimation::playAnimation);
    m.add("exitAnimation", &DialogAnimation::exitAnimation);
    m.add("hideObject", &DialogAnimation::hideObject);
}

}  // namespace furrow
