/*
 * Hauls goods in two phases through separate zone instances, which share the static count and full
 * flag while each keeps its own drop count. The horse entering a zone brings up that zone's
 * button, and presses lead to PicFunction() or DropFunction(). A press raises a count and then
 * switches every item below it, at once or behind a fade; reaching the list size ends the phase.
 * The drop zone offers its button only once picking has set the flag, and the last drop schedules
 * GameStatus().
 */
#include "tasks/cart_objeccts_manager.hpp"

#include <string>

#include "core/preference_keys.hpp"
#include "core/scene_lookup.hpp"
#include "levels/ui_handler.hpp"
#include "platform/audio.hpp"
#include "platform/effects/particle_system.hpp"
#include "platform/log.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/collider.hpp"
#include "platform/screen_fader.hpp"
#include "platform/world.hpp"
#include "tasks/cart_guidance.hpp"

namespace furrow {
namespace {

constexpr float kPickFadeIn = 0.5f, kPickHold = 0.5f, kPickFadeOut = 0.0f;
constexpr float kPickDelay = 0.5f;  // the items move while the screen is covered
constexpr float kDropFadeIn = 0.0f, kDropHold = 0.5f, kDropFadeOut = 0.0f;
// Falls inside the hold, which begins at once because the drop's fade-in is 0: 0.3 is less than
// 0.5.
constexpr float kDropDelay = 0.3f;
constexpr float kCompletionDelay = 2.0f;

bool is_horse(const Collider& c) { return c.game_object().compare_tag("Horse"); }

/// Levels 1 and 2 cover picks and drops with a screen fade.
bool fading_level() {
    int level = prefs().get_int(kLevelNo, 0);
    return level == 1 || level == 2;
}

const char* flag_text(bool b) { return b ? "True" : "False"; }

}  // namespace

void CartObjecctsManager::reset_shared() {
    counter = 0;
    status = false;
    scope_ = nullptr;
}

void CartObjecctsManager::on_load() {
    // The first zone of a level play claims the shared values; zones loaded later in the same
    // play (an object switched on mid-level) find them claimed and keep the count.
    if (scope_ != game_object().scene()) {
        // Reset comes first because it also clears scope_; the other way round the claim would be
        // lost and the next zone to load would zero the count again.
        reset_shared();
        scope_ = game_object().scene();
    }
}

void CartObjecctsManager::on_destroy() {
    // The scene going (a reload, a scene change, the end of the game) ends the level play; one
    // zone destroyed within the play (the pick-up zone after its last item) does not.
    const Scene* scene = game_object().scene();
    // The reset also drops scope_, so a later scene can claim the values even if it is allocated
    // at the same address as this one.
    if (!scene || !scene->loaded()) reset_shared();
}

// ---- zone contacts -----------------------------------------------------------------------------

void CartObjecctsManager::on_trigger_enter(Collider& other) {
    if (!is_horse(other)) return;
    if (is_pick_zone()) ButtonToPic->set_active(true);
    // `status` is static, so the flag raised through the pick zone is visible in the drop zone's
    // own instance.
    if (is_drop_zone() && status) {
        ButtonToDrop->set_active(true);
        log_info("helo hy");
    }
}

void CartObjecctsManager::on_trigger_leave(Collider& other) {
    if (!is_horse(other)) return;
    if (is_pick_zone()) {
        log_info("picexit");
        ButtonToPic->set_active(false);
    }
    if (is_drop_zone()) {
        log_info("dropexitt");
        ButtonToDrop->set_active(false);
    }
}

// ---- picking -----------------------------------------------------------------------------------

void CartObjecctsManager::PicFunction() {
    if (fading_level()) {
        start_sequence(fading());
        return;
    }
    ++counter;
    move_picked_onto_cart();
    // With 3 items, the third press makes counter 3 and ends the picking.
    if (counter == static_cast<int>(ObjectstoPic.size())) {
        // Done before the destroy, because it finds the marker through an active object tagged
        // "Pickking", the tag is_pick_zone() looks for on this zone.
        mark_cart_full();
        // The scene is still loaded at this point, so on_destroy() leaves counter and status alone
        // for the drop zone.
        world().destroy(&game_object());
        log_info(flag_text(status));
    }
}

Sequence CartObjecctsManager::fading() {
    ScreenFader& fader = ScreenFader::shared();
    fader.fade_in(kPickFadeIn);
    fader.pause(kPickHold);
    fader.fade_out(kPickFadeOut);
    // Counted at the press; the move after the wait reads the shared counter as it stands then.
    ++counter;
    co_await seconds(kPickDelay);
    move_picked_onto_cart();
    if (counter == static_cast<int>(ObjectstoPic.size())) {
        mark_cart_full();
        // The zone stays, only its box stops reporting the horse.
        BoxCollider* box = game_object().get_component<BoxCollider>();
        if (!box) throw MissingObjectError("'" + name() + "' has no BoxCollider");
        box->set_enabled(false);
        log_info(flag_text(status));
    }
}

// Replays all picks so far, not just the newest: at counter 2 it sets items 0 and 1, and item 0
// merely gets the state it already has. The two lists run in parallel, and at() throws if either
// is shorter than counter.
void CartObjecctsManager::move_picked_onto_cart() {
    for (int i = 0; i < counter; ++i) {
        ObjectstoPic.at(i)->set_active(false);
        ObjectsToDrop.at(i)->set_active(true);
    }
}

void CartObjecctsManager::mark_cart_full() {
    status = true;
    marker_of_tagged("Pickking").set_active(false);
    marker_of_tagged("Dropping").set_active(true);
    // Hidden here because the callers go on to destroy the zone or disable its box, so a leave
    // event can't be relied on to do it.
    ButtonToPic->set_active(false);
}

// ---- dropping ----------------------------------------------------------------------------------

void CartObjecctsManager::DropFunction() {
    log_info(std::to_string(dropcounter));
    if (fading_level()) {
        ++dropcounter;
        ScreenFader& fader = ScreenFader::shared();
        fader.fade_in(kDropFadeIn);
        fader.pause(kDropHold);
        fader.fade_out(kDropFadeOut);
        // The count is already raised, so dropingfading() must not raise it again.
        invoke("dropingfading", kDropDelay);
        return;
    }
    ++dropcounter;
    for (int i = 0; i < dropcounter; ++i) {
        ObjectstoPic.at(i)->set_active(true);
        ObjectsToDrop.at(i)->set_active(false);
        log_info(std::to_string(dropcounter));
    }
    // The end is measured on the cart's list, using this zone's own count: with 3 items, the third
    // drop gets here.
    if (dropcounter >= static_cast<int>(ObjectsToDrop.size())) {
        invoke("GameStatus", kCompletionDelay);
        required_component<ParticleSystem>("particle").enable_emission();
        ButtonToDrop->set_active(false);
    }
}

void CartObjecctsManager::dropingfading() {
    for (int i = 0; i < dropcounter; ++i) {
        ObjectstoPic.at(i)->set_active(true);
        ObjectsToDrop.at(i)->set_active(false);
    }
    if (dropcounter >= static_cast<int>(ObjectsToDrop.size())) {
        invoke("GameStatus", kCompletionDelay);
        // Only the faded drop plays a sound, so in those levels "particle" needs an AudioSource
        // beside its ParticleSystem.
        required_component<AudioSource>("particle").play();
        required_component<ParticleSystem>("particle").enable_emission();
        ButtonToDrop->set_active(false);
    }
}

void CartObjecctsManager::GameStatus() { required_component<UIHandler>("Canvas").GameComplete(); }

// ---- data model --------------------------------------------------------------------------------

void CartObjecctsManager::fields(FieldVisitor& v) {
    v("ObjectstoPic", ObjectstoPic);
    v("ObjectsToDrop", ObjectsToDrop);
    v("ButtonToPic", ButtonToPic);
    v("ButtonToDrop", ButtonToDrop);
    // `counter` and `status` are static, so visiting any zone reaches the same two values, while
    // `dropcounter` belongs to the visited zone.
    v("counter", counter);
    v("dropcounter", dropcounter);
    v("status", status);
}

// The invoke() calls above use "GameStatus" and "dropingfading" as strings, so a rename has to
// change both places.
void CartObjecctsManager::methods(MethodTable<CartObjecctsManager>& m) {
    m.add("PicFunction", &CartObjecctsManager::PicFunction);
    m.add("DropFunction", &CartObjecctsManager::DropFunction);
    m.add("GameStatus", &CartObjecctsManager::GameStatus);
    m.add("dropingfading", &CartObjecctsManager::dropingfading);
}

}  // namespace furrow
