/*
 * Polls the Escape key on every frame and, when it is down, loads the scene named by
 * BackSceneName.
 */
#include "levels/selection_screen_back_handler.hpp"

#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {

// The method is requested by its name as text, so renaming it means changing this string and the
// entry in methods() together.
void SelectionScreenBackHandler::on_first_frame() { invoke("ShowingBannerStatus", 2.0f); }

void SelectionScreenBackHandler::on_frame() {
    if (!world().input().key_down("Escape")) return;
    log_info("selectionscene Back1 ");
    world().load_scene(BackSceneName);
    log_info("selectionscene Back 2");
}

void SelectionScreenBackHandler::ShowingBannerStatus() {}

void SelectionScreenBackHandler::fields(FieldVisitor& v) {
    v("BackSceneName", BackSceneName);
    v("ShowBannerInThisScene", ShowBannerInThisScene);
}

void SelectionScreenBackHandler::methods(MethodTable<SelectionScreenBackHandler>& m) {
    m.add("ShowingBannerStatus", &SelectionScreenBackHandler::ShowingBannerStatus);
}

}  // namespace furrow
