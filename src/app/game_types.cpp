/*
 * Fills the shared TypeRegistry with the game's behaviour types, one add<T>() call for each. The
 * includes supply the types and register_game_types() is the only function; it keeps no state of
 * its own and returns nothing, so its whole effect is on the registry. HeadlessGame calls it in
 * its constructor, ahead of any scene it enters. A new behaviour needs both its header above and a
 * line in the list.
 */
#include "app/game_types.hpp"

#include "ads/ads_manager.hpp"
#include "ads/ads_test_panel.hpp"
#include "ads/game_ids.hpp"
#include "ads/rewarded_video_button.hpp"
#include "core/loading_screen.hpp"
#include "core/placeholder_scene_buttons.hpp"
#include "core/scene_relays.hpp"
#include "core/splash.hpp"
#include "episodes/episode_one_steps.hpp"
#include "episodes/game_manager.hpp"
#include "episodes/game_over.hpp"
#include "episodes/hazards.hpp"
#include "episodes/point_activator.hpp"
#include "episodes/time_script.hpp"
#include "episodes/tractor_location.hpp"
// Traffic, people, the garage and the episode selection.
#include "episodes/browse_arrows.hpp"
#include "episodes/garage_manager.hpp"
#include "episodes/level_selection_manager.hpp"
#include "episodes/locked_look.hpp"
#include "episodes/my_selection_script.hpp"
#include "episodes/people.hpp"
#include "episodes/scenery.hpp"
#include "episodes/traffic.hpp"
#include "frontend/button_click_sound.hpp"
#include "frontend/sound_controller.hpp"
#include "frontend/sound_setting.hpp"
#include "frontend/sound_settings.hpp"
#include "levels/digital_timer.hpp"
#include "levels/game_play_controller.hpp"
#include "levels/game_play_scene_back_handler.hpp"
#include "levels/main_menue_ui.hpp"
#include "levels/selection_screen_back_handler.hpp"
#include "levels/selection_ui.hpp"
#include "levels/ui_handler.hpp"
#include "levels/destroy_objects.hpp"
#include "levels/machine_animation_handler.hpp"
#include "levels/machine_down_indicator.hpp"
#include "levels/on_off_manager.hpp"
#include "levels/truck_disabling.hpp"
#include "tasks/farming_tool_controle.hpp"
#include "tasks/farming_tool_controle_other.hpp"
#include "tasks/machines_handler.hpp"
#include "tasks/rotaion_controller.hpp"
#include "platform/type_registry.hpp"
#include "tasks/pic_objec_script.hpp"
#include "tasks/cart_following.hpp"
#include "tasks/cart_objeccts_manager.hpp"
#include "tasks/gameover_manager.hpp"
#include "tasks/reached_home.hpp"
#include "tasks/drop_object_script.hpp"
#include "tasks/fruitmanager.hpp"
#include "tasks/sliderfilling.hpp"
#include "tasks/wheet_cutter_manager.hpp"
#include "tasks/collosion.hpp"
#include "tasks/circular_progress_bar.hpp"
#include "tasks/dust.hpp"
#include "tasks/seccond_level_man_handler.hpp"
#include "tasks/hulll_start.hpp"
#include "tasks/check_point_handler.hpp"
#include "tasks/parking_controller.hpp"
#include "tasks/parking_manager.hpp"
#include "tasks/boriwala_farmer_movement.hpp"
#include "vehicles/driver_riding_handler.hpp"
#include "vehicles/farmer_movement.hpp"
#include "vehicles/player_move.hpp"
#include "vehicles/riding_button_handling.hpp"
#include "vehicles/unriding_button_handler.hpp"
#include "vehicles/camera_dressing.hpp"
#include "vehicles/cameras.hpp"
#include "vehicles/control_setting.hpp"
#include "vehicles/mobile_input_get.hpp"
#include "vehicles/steering_wheel_extension.hpp"
#include "vehicles/wheel_visuals.hpp"
// Front end: menus, links, dialogs, the player's name, the briefing, the screenshot camera, pause.
#include "frontend/ads_test_scene_buttons.hpp"
#include "frontend/auto_type.hpp"
#include "frontend/dialog_animation.hpp"
#include "frontend/getting_user_name.hpp"
#include "frontend/it_ween_animation.hpp"
#include "frontend/main_menu_back_handler.hpp"
#include "frontend/main_menu_buttons.hpp"
#include "frontend/menu_manager.hpp"
#include "frontend/pause_switch.hpp"
#include "frontend/screen_shot_script.hpp"

namespace furrow {

// Runs once for every HeadlessGame constructed, so a process that makes two games goes through the
// list twice on the same registry. Nothing here checks for an earlier run.
void register_game_types() {
    // The registry is reached through instance() and held by reference, so the entries outlive
    // this call.
    TypeRegistry& r = TypeRegistry::instance();
    r.add<UIHandler>();
    r.add<OnOffManager>();
    r.add<TruckDisabling>();
    r.add<DestroyObjects>();
    r.add<MachineDownIndicator>();
    r.add<MachineAnimationHandler>();
    // This type and FarmingToolControleOther come from separate headers and are registered
    // separately; one entry does not cover the other.
    r.add<FarmingToolControle>();
    r.add<FarmingToolControleOther>();
    r.add<MachinesHandler>();
    r.add<RotaionController>();
    r.add<GamePlayController>();
    r.add<GamePlaySceneBackHandler>();
    r.add<AdsManager>();
    r.add<GameIds>();
    r.add<AdsTestPanel>();
    r.add<RewardedVideoButton>();
    // SplashManager and the lower-case splash are two types, and each needs its own entry.
    r.add<SplashManager>();
    r.add<splash>();
    r.add<ZelStartLoading>();
    r.add<ZelInGameLoading>();
    r.add<LoadingManager>();
    r.add<LoadingDisablingScript>();
    r.add<LoadEpi1>();
    r.add<PlaceholderSceneButtons>();
    r.add<MainMenueUI>();
    r.add<SelectionUI>();
    r.add<SelectionScreenBackHandler>();
    r.add<DigitalTimer>();
    // SoundSetting and SoundSettings differ by one letter and have a header each. Neither line is
    // a duplicate.
    r.add<SoundSetting>();
    r.add<SoundSettings>();
    // The longer name is again a type apart from SoundController on the next line.
    r.add<SoundControllerInWholeGame>();
    r.add<SoundController>();
    r.add<Buttonclicksound>();
    r.add<RidingButtonHandling>();
    r.add<DriverRidingHandler>();
    r.add<UnridingButtonHandler>();
    // FarmerMovement and BoriwalaFarmerMovement are declared under different directories, vehicles
    // and tasks, but enter the same registry, which makes no such division here.
    r.add<FarmerMovement>();
    r.add<BoriwalaFarmerMovement>();
    r.add<PlayerMove>();
    r.add<PicObjecScript>();
    r.add<CartObjecctsManager>();
    r.add<CartManagement>();
    r.add<CartFollowtoPlayer>();
    r.add<ReachedHome>();
    r.add<GameoverManager>();
    r.add<DropObjectScript>();
    r.add<fruitmanager>();
    r.add<Sliderfilling>();
    r.add<WheetCutterManager>();
    // Not to be confused with collision, registered further down: the two spellings are different
    // types, so correcting this one would clash with the other.
    r.add<collosion>();
    r.add<CircularProgressBar>();
    r.add<dust>();
    r.add<SeccondLevelManHandler>();
    r.add<HulllStart>();
    r.add<ParkingController>();
    r.add<ParkingManager>();
    r.add<CheckPointHandler>();
    r.add<ControlSetting>();
    r.add<SteeringWheelExtension>();
    r.add<MobileInputGet>();
    r.add<WheelRot>();
    // WheelRotate and wheelrotate differ only in case. C++ treats them as unrelated types, so a
    // lookup by name has to keep the exact case to tell them apart.
    r.add<WheelRotate>();
    r.add<buggiwheelrotator>();
    r.add<wheelrotate>();
    r.add<mainmenuewheelrotator>();
    r.add<BasicCameraInput>();
    // CamRotate and cam_rotate are likewise two types, and both entries are needed.
    r.add<CamRotate>();
    r.add<cam_rotate>();
    r.add<cameraposition>();
    r.add<CamTarget>();
    r.add<LookTar>();
    r.add<StopRotation>();
    r.add<RotatableObject>();
    r.add<MaterialRenderer>();
    r.add<CloseCameraFade>();
    // Episode play, hazards, results and the field route.
    r.add<GameManager>();
    // The groups below follow the include groups and only help the reader; no entry uses the
    // result of another.
    r.add<TimeScript>();
    // This is the type spelt with an i; collosion has its own entry above.
    r.add<collision>();
    r.add<LimitOut>();
    r.add<polemove>();
    r.add<tractorPos>();
    r.add<distanceCheck>();
    r.add<toolcontrol>();
    r.add<TRACTOR_LOCATION>();
    r.add<GameOver>();
    r.add<PointActivator>();
    // Traffic, people, the garage and the episode selection.
    r.add<Traffic>();
    // The types of this group are entered one by one like the rest: registering one does not bring
    // in others that share its header or its subject.
    r.add<WPSManager>();
    r.add<TargetEntered>();
    r.add<RandomPosition>();
    r.add<RendomController>();
    r.add<Garage_Manager>();
    r.add<MySelectionScript>();
    r.add<LevelSelectionManager>();
    r.add<LockedLook>();
    r.add<BrowseArrows>();
    // Front end: menus, links, dialogs, the player's name, the briefing, the screenshot camera, pause.
    r.add<MainMenuBackHandler>();
    // MainMenuButtons and MainMenuHandler are separate entries, as is MainMenueUI above, whose
    // spelling differs.
    r.add<MainMenuButtons>();
    r.add<MainMenuHandler>();
    r.add<AdsTestSceneHandler>();
    r.add<MenuManager>();
    r.add<ItWeenAnimation>();
    r.add<GettingUserName>();
    r.add<DialogAnimation>();
    r.add<AutoType>();
    r.add<ScreenShotScript>();
    // The list ends here; a type left out of it is not registered by this function, even when its
    // header is included.
    r.add<PauseSwitch>();
}

}  // namespace furrow
