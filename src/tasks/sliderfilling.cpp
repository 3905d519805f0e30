#include "tasks/sliderfilling.hpp"

#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "core/preference_keys.hpp"
#include "core/scene_lookup.hpp"
#include "levels/ui_handler.hpp"
#include "platform/minimap_marker.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kNextTaskTimeScale = 0.0001f;  // the world all but stops behind the dialog
constexpr std::string_view kWarehouseMessage = "Good Job!\nDrop wheat collection  into the warehouse!";
constexpr std::string_view kParkMessage = "Good Job!\nPark your machine on right place!";

}  // namespace

std::string_view next_task_message(int level) {
    if (level == 0) return kWarehouseMessage;
    if (level >= 1 && level <= 7 && level != 4) return kParkMessage;
    return {};
}

void Sliderfilling::on_first_frame() {
    LevelNO = prefs().get_int(kLevelNo, 0);
    IsOnce = true;
    game_time().time_scale = 1.0f;
}

void Sliderfilling::on_frame() {
    Healthbar->set_fill_amount(currentValue / MaxValue);
    // Read back from the widget: full means the clamped fraction has reached 1.
    if (Healthbar->fill_amount() < 1.0f || !IsOnce) return;
    // Cleared first: a failed lookup below is not retried next frame.
    IsOnce = false;
    full();
    Transform* panel = transform().parent();
    if (!panel) throw MissingObjectError("'" + name() + "' has no parent panel");
    panel->game_object().set_active(false);
}

void Sliderfilling::full() {
    std::string_view message = next_task_message(LevelNO);
    if (message.empty())
        required_component<UIHandler>("Canvas").GameComplete();
    else
        next_task(message);
}

void Sliderfilling::next_task(std::string_view message) {
    World& w = world();
    w.time().time_scale = kNextTaskTimeScale;
    nextTaskTxt->text = std::string(message);
    nextTaskDialog->set_active(true);
    // The minimap guided the player to the task; the next goal is the zone opened below.
    for (MinimapMarker* marker : w.find_all<MinimapMarker>()) w.destroy(&marker->game_object());
    GameObject* zone = w.find_with_tag("ParkingLot");
    if (!zone) throw MissingObjectError("no active object tagged 'ParkingLot'");
    std::vector<Transform*> bays = zone->transform().children();  // a copy: activation runs callbacks
    for (Transform* child : bays) child->game_object().set_active(true);
    for (BoxCollider* box : zone->get_components<BoxCollider>()) box->set_enabled(true);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAdsInCounter();
}

void Sliderfilling::fields(FieldVisitor& v) {
    v("Healthbar", Healthbar);
    v("MaxValue", MaxValue);
    v("currentValue", currentValue);
    v("LevelNO", LevelNO);
    v("nextTaskDialog", nextTaskDialog);
    v("nextTaskTxt", nextTaskTxt);
    v("IsOnce", IsOnce);
}

}  // namespace furrow
