/*
 * Sets up one run of an episode and drives its stops, pause and scene changes. on_load puts shared
 * state at rest, then on_first_frame either places the chosen vehicle at once or, in episode 1,
 * shows only the parked tractor and leaves the placing to enableTractor. Both starts meet in
 * place_vehicle, which takes vehicles and spawn points from the children of `_Limos` and aims the
 * arrow at the pick-up stop. Later Set_Drop_Stop aims the same arrow at a drop stop. The vehicle
 * choice and the result pass between scenes through prefs().
 */
#include "episodes/game_manager.hpp"

#include <string>

#include "core/driving_controls.hpp"
#include "core/global.hpp"
#include "core/preference_keys.hpp"
#include "core/scene_lookup.hpp"
#include "episodes/episode_flow.hpp"
#include "episodes/point_activator.hpp"
#include "episodes/time_script.hpp"
#include "platform/log.hpp"
#include "platform/screen_fader.hpp"
#include "platform/ui/text.hpp"
#include "vehicles/camera_dressing.hpp"

namespace furrow {
namespace {

// The vehicles take the lower children of the same parent, so a draw below 3 would put the chosen
// vehicle at another vehicle's place.
constexpr int kFirstSpawnPoint = 3;
constexpr int kSpawnPointsEnd = 6;  // drawn over [3, 6)
constexpr int kOnFootEpisode = 1;
// The two joysticks of the on-foot episode, shrunk to nothing while paused.
constexpr const char* kJoysticks[] = {"MobileJoystick (1)", "MobileJoystick"};


int chosen_vehicle() { return prefs().get_int(kAuto, 0); }

/// Scales the on-foot episode's joysticks. One hidden with the walker is skipped, so pausing
/// while driving still requests its advert.
void scale_joysticks(float scale) {
    // They are scaled, not deactivated: a deactivated one would not be found by name again when
    // _Continue restores the scale of 1.
    for (const char* name : kJoysticks)
        if (GameObject* stick = world().find(name)) stick->transform().set_local_scale(Vec3(scale));
}

}  // namespace

// ---- start -------------------------------------------------------------------------------------

void GameManager::on_load() {
    // Set before place_vehicle uses it as a child index, so the run begins at child 0 of the
    // pick-up stops.
    _Station_Pickup_Flag = 0;
    // Play starts with the driving controls at rest, however the last play was left.
    release_driving_controls(prefs());
    // The scene emerges from the fade colour over five and a half seconds.
    ScreenFader& fader = ScreenFader::shared();
    // In this pair fade_out is the call that uncovers the scene; 0.01 s makes the covering half
    // all but instant.
    fader.fade_in(0.01f);
    fader.fade_out(5.5f);
    // Cleared on load so that a stop requested in an earlier play cannot carry over into this one.
    Global::Instance().isStopCheckingDistance = false;
}

void GameManager::on_first_frame() {
    required_component<Text>("Total Earning Text").text = std::to_string(prefs().get_int(kTotalEarning, 0));
    log_info("current episode" + std::to_string(current_episode()));
    // `tractors` is indexed by the same stored choice as the children of `_Limos`, so both must
    // list the vehicles in the same order. A choice beyond the list makes at() throw.
    if (current_episode() != kOnFootEpisode)
        place_vehicle(false);
    else
        tractors.at(static_cast<std::size_t>(chosen_vehicle()))->set_active(true);
}

// Serves both starts. The result is cleared and the arrow aimed before the vehicle is moved; the
// vehicle is already active when it takes its spawn pose.
void GameManager::place_vehicle(bool taken_on_foot) {
    Transform& vehicle = *_Limos->transform().child(chosen_vehicle());
    vehicle.game_object().set_active(true);
    prefs().set_float(kRace, 0.0f);
    StopTime = world().find_first<TimeScript>();
    // The results screen reads this key on its first frame, so the previous run's outcome must be
    // gone before this run stores its own.
    prefs().set_string(kGameOver, "");
    GameObject& stop = _Pickup_Stops->transform().child(_Station_Pickup_Flag)->game_object();
    stop.set_active(true);
    point_arrow_at(stop);
    // The parked tractor gives way to the drivable vehicle of the same index; otherwise both would
    // stand in the scene.
    if (taken_on_foot) tractors.at(static_cast<std::size_t>(chosen_vehicle()))->set_active(false);
    location = world().random().range(kFirstSpawnPoint, kSpawnPointsEnd);
    // The draw is a child index, not a count from the first spawn point: a `location` of 4 is the
    // second of the three. The vehicle copies the pose and stays under its own parent.
    const Transform& spawn = *_Limos->transform().child(location);
    vehicle.set_position(spawn.position());
    vehicle.set_rotation(spawn.rotation());
}

// The arrow is looked up afresh on each call. A scene without one throws, so an episode cannot run
// on without guidance unnoticed.
void GameManager::point_arrow_at(GameObject& stop) {
    LookTar* arrow = world().find_first<LookTar>();
    if (!arrow) throw MissingObjectError("the episode has no guidance arrow (LookTar)");
    arrow->_Tar = &stop.transform();
}

// ---- episode 1 ---------------------------------------------------------------------------------

void GameManager::enableTractor() {
    // The swap from walker to vehicle is complete before the fade sequence is started.
    for (Ref<GameObject>& o : level1Materials) o->set_active(true);
    for (Ref<GameObject>& o : personMaterials) o->set_active(false);
    place_vehicle(true);
    required_object("trackerPos").set_active(false);
    start_sequence(fadeEffect());
}

// The 0.2 s wait outlasts the 0.1 s fade, which leaves about 0.1 s of full colour before the scene
// clears. Without the wait the second call would follow the first at once.
Sequence GameManager::fadeEffect() {
    ScreenFader::shared().fade_in(0.1f);
    co_await seconds(0.2);
    ScreenFader::shared().fade_out(4.5f);
}

// ---- route -------------------------------------------------------------------------------------

void GameManager::Set_Drop_Stop() {
    // The count of route points serves directly as the child index: a `pointNumber` of 2 shows the
    // third drop stop. There must be a child for each number that can arrive here.
    _Station_Drop_Flag = pointNumber;
    GameObject& stop = _Drop_Stops->transform().child(_Station_Drop_Flag)->game_object();
    stop.set_active(true);
    point_arrow_at(stop);
}

// ---- buttons -----------------------------------------------------------------------------------

void GameManager::_Pause() {
    // _Continue, _Restart and _Menu each set the scale back to 1, so a new way out of the pause
    // must do so too.
    game_time().time_scale = 0.0f;
    _Pause_Screen->set_active(true);
    if (current_episode() == kOnFootEpisode) scale_joysticks(0.0f);
    request_interstitial();
}

void GameManager::_Continue() {
    game_time().time_scale = 1.0f;
    _Pause_Screen->set_active(false);
    if (current_episode() == kOnFootEpisode) scale_joysticks(1.0f);
}

void GameManager::_Restart() {
    game_time().time_scale = 1.0f;
    Loading->set_active(true);
    // The stored episode number is left as it is. GameOver::_Next_Episode loads this same scene
    // after raising that number.
    world().load_scene("temp");
    request_interstitial();
}

void GameManager::_Menu() {
    game_time().time_scale = 1.0f;
    Loading->set_active(true);
    world().load_scene("Menu");
}

void GameManager::hideDesc() { hideDescDiag->set_active(false); }

void GameManager::fields(FieldVisitor& v) {
    v("_Pickup_Stops", _Pickup_Stops);
    v("_Drop_Stops", _Drop_Stops);
    v("_Station_Pickup_Flag", _Station_Pickup_Flag);
    v("_Station_Drop_Flag", _Station_Drop_Flag);
    v("pointNumber", pointNumber);
    v("_Pause_Screen", _Pause_Screen);
    v("Loading", Loading);
    v("StopTime", StopTime);
    v("pointActivatorObject", pointActivatorObject);
    v("_Limos", _Limos);
    v("location", location);
    v("level1Materials", level1Materials);
    v("personMaterials", personMaterials);
    v("tractors", tractors);
    v("hideDescDiag", hideDescDiag);
}

void GameManager::methods(MethodTable<GameManager>& m) {
    // The parked tractor's trigger sends this message by name, so the string must match the
    // sender's spelling.
    m.add("enableTractor", &GameManager::enableTractor);
    m.add("Set_Drop_Stop", &GameManager::Set_Drop_Stop);
    m.add("_Pause", &GameManager::_Pause);
    m.add("_Continue", &GameManager::_Continue);
    m.add("_Restart", &GameManager::_Restart);
    m.add("_Menu", &GameManager::_Menu);
    m.add("hideDesc", &GameManager::hideDesc);
}

}  // namespace furrow
