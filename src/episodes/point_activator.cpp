/*
 * Responds to the player entering a trigger by revealing the linked object, raising the game
 * manager's shared counter and then calling on that manager. What follows depends on this object's
 * own name: route_number turns it into a number, and without one the handler stops there. Of the
 * numbered points, three also switch box colliders found by object name and clear the marks,
 * provided the stored episode is in range.
 */
#include "episodes/point_activator.hpp"

#include <string>

#include "core/preference_keys.hpp"
#include "core/scene_lookup.hpp"
#include "episodes/game_manager.hpp"
#include "platform/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/primitive_colliders.hpp"

namespace furrow {
namespace {

constexpr int kLastRoutePoint = 18;
constexpr int kLastFieldEpisode = 3;  // episodes 1 to 3 have the three fields

/// The point's number, 1 to 18, or 0 for any other name.
int route_number(const std::string& name) {
    // Whole strings are compared, nothing is parsed, so "04" or "4 " gives 0 and not 4.
    for (int n = 1; n <= kLastRoutePoint; ++n)
        if (name == std::to_string(n)) return n;
    return 0;
}

void set_field_open(const char* field, bool open) { required_component<BoxCollider>(field).set_enabled(open); }

}  // namespace

void PointActivator::on_first_frame() { activateNextPoint->set_active(false); }

void PointActivator::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag("Player")) return;
    activateNextPoint->set_active(true);
    // The counter goes up first, so the manager already holds the new number when Set_Drop_Stop
    // runs.
    ++gameManagerObjects->pointNumber;
    gameManagerObjects->Set_Drop_Stop();

    int number = route_number(name());
    if (number == 0) return;
    log_info("inside  value");
    game_object().set_active(false);
    // An episode that was never stored reads as 0, which the range test rejects, so no field
    // changes.
    int episode = prefs().get_int(kCurrentEpisode, 0);
    if (episode < 1 || episode > kLastFieldEpisode) return;
    switch (number) {
    case 4:
        set_field_open("field1", false);
        set_field_open("field2", true);
        disableAllMarks();
        break;
    case 8:
        set_field_open("field2", false);
        set_field_open("field3", true);
        disableAllMarks();
        break;
    case 12:
        set_field_open("field3", false);
        disableAllMarks();
        break;
    default:
        break;
    }
}

void PointActivator::disableAllMarks() {
    for (GameObject* mark : world().find_all_with_tag("marks")) world().destroy(mark);
}

void PointActivator::fields(FieldVisitor& v) {
    v("activateNextPoint", activateNextPoint);
    v("gameManagerObjects", gameManagerObjects);
}

void PointActivator::methods(MethodTable<PointActivator>& m) { m.add("disableAllMarks", &PointActivator::disableAllMarks); }

}  // namespace furrow
