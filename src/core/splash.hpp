#pragma once
// The start-up splash: the build's first scene keeps the screen on and goes straight to "Menu".

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

/// The first scene's behaviour: from here on the screen never sleeps, and "Menu" loads at once.
class SplashManager : public Behaviour {
    FURROW_TYPE(SplashManager)

public:
    void on_first_frame() override;
};

/// A second splash: loads "Menu" at once, and its button does the same.
class splash : public Behaviour {
    FURROW_TYPE(splash)

public:
    /// Button handler: immediate load of "Menu".
    void mainmenu();

    void on_first_frame() override;
    static void methods(MethodTable<splash>& m);
};

}  // namespace furrow
