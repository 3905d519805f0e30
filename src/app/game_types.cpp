#include "app/game_types.hpp"

#include "ads/ads_manager.hpp"
#include "core/loading_screen.hpp"
#include "core/placeholder_scene_buttons.hpp"
#include "core/scene_relays.hpp"
#include "core/splash.hpp"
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
#include "platform/type_registry.hpp"
#include "tasks/pic_objec_script.hpp"
#include "vehicles/boriwala_farmer_movement.hpp"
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

namespace furrow {

void register_game_types() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<UIHandler>();
    r.add<GamePlayController>();
    r.add<GamePlaySceneBackHandler>();
    r.add<AdsManager>();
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
    r.add<SoundSetting>();
    r.add<SoundSettings>();
    r.add<SoundControllerInWholeGame>();
    r.add<SoundController>();
    r.add<Buttonclicksound>();
    r.add<RidingButtonHandling>();
    r.add<DriverRidingHandler>();
    r.add<UnridingButtonHandler>();
    r.add<FarmerMovement>();
    r.add<BoriwalaFarmerMovement>();
    r.add<PlayerMove>();
    r.add<PicObjecScript>();
    r.add<ControlSetting>();
    r.add<SteeringWheelExtension>();
    r.add<MobileInputGet>();
    r.add<WheelRot>();
    r.add<WheelRotate>();
    r.add<buggiwheelrotator>();
    r.add<wheelrotate>();
    r.add<mainmenuewheelrotator>();
    r.add<BasicCameraInput>();
    r.add<CamRotate>();
    r.add<cam_rotate>();
    r.add<cameraposition>();
    r.add<CamTarget>();
    r.add<LookTar>();
    r.add<StopRotation>();
    r.add<RotatableObject>();
    r.add<MaterialRenderer>();
    r.add<CloseCameraFade>();
}

}  // namespace furrow
