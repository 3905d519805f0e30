/*
 * Fills the shared type registry with the engine layer's component types, one add call for each
 * type. Other code then finds a type there by its name string: listener_problem resolves the type
 * a UI listener names, and GameObject::call_receivers uses the entry to learn which behaviours
 * have a given operation. Registration therefore has to come before such lookups, because they
 * treat a name the registry does not know as a problem or as no receiver.
 */
#include "platform/engine_types.hpp"

#include "platform/ad_networks/simulated_ad_network.hpp"
#include "platform/audio.hpp"
#include "platform/effects/animation.hpp"
#include "platform/effects/animator.hpp"
#include "platform/effects/clip_definition.hpp"
#include "platform/effects/particle_system.hpp"
#include "platform/input_packages/steering_wheel.hpp"
#include "platform/input_packages/virtual_joystick.hpp"
#include "platform/minimap_marker.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/terrain_collider.hpp"
#include "platform/render_model/camera.hpp"
#include "platform/render_model/light.hpp"
#include "platform/render_model/material_definition.hpp"
#include "platform/render_model/mesh_renderer.hpp"
#include "platform/screen_fader.hpp"
#include "platform/tween.hpp"
#include "platform/transform.hpp"
#include "platform/type_registry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/minimap.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicles/orbit_camera.hpp"
#include "platform/vehicles/vehicle_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_follow_camera.hpp"
#include "platform/vehicles/vehicle_menu.hpp"
#include "platform/vehicles/vehicle_standard_input.hpp"
#include "platform/vehicles/vehicle_touch_input.hpp"
#include "platform/vehicles/wheel_collider.hpp"

namespace furrow {

// A component type added to the engine layer needs a line here. Without an entry in the registry,
// a UI listener that names the type is refused as "unknown component type", and call_receivers
// passes over behaviours of that type without logging it.
void register_engine_types() {
    TypeRegistry& r = TypeRegistry::instance();
    // GameObject's constructor makes its Transform directly and needs no registry for that; the
    // entry serves lookups by name.
    r.add<Transform>();

    // Widgets.
    r.add<Canvas>();
    r.add<Rect>();
    r.add<Text>();
    r.add<Image>();
    r.add<Button>();
    r.add<EventTrigger>();
    r.add<Slider>();
    r.add<InputField>();
    r.add<Minimap>();

    r.add<AudioSource>();

    // Physics.
    r.add<RigidBody>();
    r.add<BoxCollider>();
    r.add<SphereCollider>();
    r.add<CapsuleCollider>();
    r.add<TerrainCollider>();

    // Effects and animation.
    r.add<ParticleSystem>();
    r.add<Animator>();
    r.add<Animation>();
    r.add<ClipDefinition>();

    // What the renderer draws.
    r.add<MeshRenderer>();
    r.add<MaterialDefinition>();
    r.add<Camera>();
    r.add<Light>();

    // The packages behaviours call on: on-screen controls, screen fader, minimap markers.
    r.add<VirtualJoystick>();
    r.add<SteeringWheel>();
    r.add<ScreenFader>();
    r.add<MinimapMarker>();
    r.add<Tween>();

    // The wheel-collider vehicle package, then the drivetrain package.
    r.add<WheelCollider>();
    r.add<VehicleController>();
    r.add<VehicleStandardInput>();
    r.add<VehicleFollowCamera>();
    r.add<VehicleBody>();
    r.add<VehicleTouchInput>();
    r.add<OrbitCamera>();
    r.add<VehicleMenu>();

    // The simulated ad networks (ad_networks/).
    r.add<SimulatedAdNetwork>();
}

}  // namespace furrow
