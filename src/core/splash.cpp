/*
 * Both behaviours leave for "Menu" on their first frame; SplashManager first stops the display
 * from sleeping, while splash shares mainmenu() between its start and its button.
 */
#include "core/splash.hpp"

#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr int kNeverSleep = -1;  // DeviceSettings::sleep_timeout: the display stays on

}  // namespace

void SplashManager::on_first_frame() {
    world().device().sleep_timeout = kNeverSleep;
    world().load_scene("Menu");
}

void splash::on_first_frame() { mainmenu(); }

void splash::mainmenu() { world().load_scene("Menu"); }

void splash::methods(MethodTable<splash>& m) { m.add("mainmenu", &splash::mainmenu); }

}  // namespace furrow
