#pragma once
// The desktop game: an SDL2 window with an OpenGL ES 3.0 context, mouse, touch, keyboard and game
// pad as the player's hands, and sound through the SDL audio device. Built only with
// FURROW_DESKTOP, into the furrow program alone.

#include "app/desktop_options.hpp"
#include "app/headless_game.hpp"

namespace furrow {

/// Runs the desktop game until it quits; returns the process exit status (2 without a display).
int run_desktop_game(const HeadlessOptions& game, const DesktopOptions& desktop);

}  // namespace furrow
