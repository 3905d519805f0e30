/*
 * Runs a character from one frame callback: back key, sinking, movement, then input. The input
 * step comes last and leaves its values in frwd and back, which the movement step uses on the next
 * frame. The run button only sets a flag, which is turned into a number at the start of a frame.
 */
#include "vehicles/player_move.hpp"

#include <cstdint>

#include "platform/effects/animator.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr const char* kBackKey = "Escape";
// Just over a tenth of the stick counts as walking forward.
constexpr double kWalkThreshold = 0.1;

}  // namespace

void PlayerMove::on_first_frame() { anim = game_object().get_component<Animator>(); }

void PlayerMove::on_frame() {
    boost = isboost ? 1 : 0;
    Exit();
    // The sinking speed is constant and does not build up: with DownAccel 1 and a frame of 0.02 s
    // the character drops 0.02 units.
    if (!Grounded()) transform().translate({0.0f, -DownAccel * game_time().delta_time, 0.0f});
    horemovement();
    inputmanager();
}

void PlayerMove::Exit() {
    const Input& input = world().input();
    // Both tests run in the same frame: with x at 0 the first sets it to 1, and the second then
    // sees 1 and quits.
    if (input.key(kBackKey) && x == 0.0f) x = 1.0f;
    if (input.key(kBackKey) && x == 1.0f) world().quit();
}

bool PlayerMove::Grounded() const {
    RaycastHit hit;
    // The cast keeps the mask's bit pattern, so a mask using the top bit, negative as an int,
    // still selects that layer.
    return raycast(transform().position(), -kUp, distanceToGrounded, static_cast<std::uint32_t>(ground), hit);
}

void PlayerMove::horemovement() {
    // Compared in double, as a float input of exactly 0.1f is just above the threshold.
    if (static_cast<double>(frwd) > kWalkThreshold) {
        anim->set_float("WalkBack", 0.0f);
        anim->set_float("Walk", frwd);
    } else {
        // Also taken at rest and for small forward input: -0.5 sets "WalkBack" to -0.5, and 0.05
        // sets it to 0.05.
        anim->set_float("Walk", 0.0f);
        anim->set_float("WalkBack", frwd);
    }
    float dt = game_time().delta_time;
    transform().translate(kForward * (frwd * frwspeed * dt));
    transform().rotate(kUp, back * rotatespeed * dt);
}

void PlayerMove::inputmanager() {
    const Input& input = world().input();
    // Boost is added, not multiplied: a centred stick gives 1 and walks by itself, full forward
    // gives 2, and full back gives 0 and stands still.
    frwd = input.axis("Vertical") + static_cast<float>(boost);
    back = input.axis("Horizontal");
}

void PlayerMove::clickPause() { pausePanel->game_object().set_active(true); }

void PlayerMove::BoostRun() { isboost = true; }

void PlayerMove::fields(FieldVisitor& v) {
    v("pausePanel", pausePanel);
    v("frwspeed", frwspeed);
    v("bckspeed", bckspeed);
    v("rotatespeed", rotatespeed);
    v("distanceToGrounded", distanceToGrounded);
    v("DownAccel", DownAccel);
    v("boost", boost);
    v("isboost", isboost);
    v("x", x);
    v("frwd", frwd);
    v("back", back);
    v("ground", ground);
    v("anim", anim);
}

void PlayerMove::methods(MethodTable<PlayerMove>& m) {
    m.add("clickPause", &PlayerMove::clickPause);
    m.add("BoostRun", &PlayerMove::BoostRun);
}

}  // namespace furrow
