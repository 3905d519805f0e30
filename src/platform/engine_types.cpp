#include "platform/engine_types.hpp"

#include "platform/audio.hpp"
#include "platform/effects/effects_types.hpp"
#include "platform/input_packages/input_package_types.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/render_model/render_model_types.hpp"
#include "platform/task_package_types.hpp"
#include "platform/vehicles/vehicle_package_types.hpp"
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

namespace furrow {

void register_engine_types() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<Transform>();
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
    register_physics_types();
    register_effects_types();
    register_render_model_types();
    register_input_package_types();
    register_vehicle_package_types();
    register_task_package_types();
}

}  // namespace furrow
