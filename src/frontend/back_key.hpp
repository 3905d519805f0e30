#pragma once
// The back key of the game's two start menus: it quits at once, with no confirmation, whatever
// dialog is open.

#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {

/// On the frame the back key goes down: "mainmenu Back", the request to quit, "mainmenu Back 2".
inline void quit_on_back_key() {
    if (!World::current().input().key_down("Escape")) return;
    log_info("mainmenu Back");
    World::current().quit();
    log_info("mainmenu Back 2");
}

}  // namespace furrow
