// The desktop entry of a build configured with FURROW_DESKTOP=OFF.

#include <iostream>

#include "app/desktop_game.hpp"

namespace furrow {

int run_desktop_game(const HeadlessOptions&, const DesktopOptions&) {
    std::cerr << "furrow: this build is headless only (configured with FURROW_DESKTOP=OFF); run it with --headless\n";
    return 2;
}

}  // namespace furrow
