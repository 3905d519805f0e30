#include "tasks/cart_following.hpp"

#include "core/scene_lookup.hpp"
#include "platform/physics/collider.hpp"
#include "platform/world.hpp"
#include "vehicles/wheel_visuals.hpp"

namespace furrow {

void CartManagement::on_trigger_stay(Collider& other) {
    if (!other.game_object().compare_tag("Horse")) return;
    GameObject& cart = required_object("cartL2");
    cart.transform().set_position(required_object("CartParent").transform().position());
    CartFollowtoPlayer* follow = cart.get_component<CartFollowtoPlayer>();
    if (!follow) throw MissingObjectError("'cartL2' has no CartFollowtoPlayer");
    follow->set_enabled(true);
    // The wheels turn from now on: by the joystick (WheelRotate) or, as the horse cart's do, with
    // the speed of the puller's own wheels (wheelrotate).
    for (GameObject* wheel : world().find_all_with_tag("wheel")) {
        Behaviour* turning = wheel->get_component<WheelRotate>();
        if (!turning) turning = wheel->get_component<wheelrotate>();
        if (!turning) throw MissingObjectError("'" + wheel->name() + "' has no WheelRotate or wheelrotate");
        turning->set_enabled(true);
    }
}

void CartFollowtoPlayer::on_first_frame() { offset = transform().position() - player->transform().position(); }

void CartFollowtoPlayer::on_after_frame() { transform().set_position(player->transform().position() + offset); }

void CartFollowtoPlayer::fields(FieldVisitor& v) {
    v("player", player);
    v("offset", offset);
}

}  // namespace furrow
