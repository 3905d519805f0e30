/*
 * Runs the start menu: two ways into the garage scene, quitting by button or back key, and link
 * buttons that pass a fixed Link to open_link. The handlers share no state, so they can be called
 * in any order.
 */
#include "frontend/menu_manager.hpp"

#include "frontend/back_key.hpp"
#include "frontend/links.hpp"
#include "platform/world.hpp"

namespace furrow {

void MenuManager::Play_Button() {
    // Switched on before the load is requested, so that it is already active when loading begins.
    // The reference must be set.
    _Loading->set_active(true);
    world().load_scene("Garage");
}

void MenuManager::Load_Garage() { start_sequence(load_garage()); }

// The sequence stays suspended until the background load is done. Unlike Play_Button, this path
// does not touch `_Loading`.
Sequence MenuManager::load_garage() { co_await wait_load(world().load_scene_async("Garage")); }

void MenuManager::exitBtn() { world().quit(); }

void MenuManager::More_Games_Button() { open_link(Link::developer_listing_b); }

void MenuManager::Facebook_Like_Button() { open_link(Link::facebook); }

void MenuManager::twitterbtn() { open_link(Link::twitter); }

void MenuManager::googleplus() { open_link(Link::google_plus); }

void MenuManager::rateus() { open_link(Link::store_page); }

void MenuManager::on_frame() { quit_on_back_key(); }

void MenuManager::fields(FieldVisitor& v) { v("_Loading", _Loading); }

void MenuManager::methods(MethodTable<MenuManager>& m) {
    m.add("Play_Button", &MenuManager::Play_Button);
    m.add("Load_Garage", &MenuManager::Load_Garage);
    m.add("exitBtn", &MenuManager::exitBtn);
    m.add("More_Games_Button", &MenuManager::More_Games_Button);
    m.add("Facebook_Like_Button", &MenuManager::Facebook_Like_Button);
    m.add("twitterbtn", &MenuManager::twitterbtn);
    m.add("googleplus", &MenuManager::googleplus);
    m.add("rateus", &MenuManager::rateus);
}

}  // namespace furrow
