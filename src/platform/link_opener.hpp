#pragma once
// The link-opening package: hands an address to the system's URL service (the store app or the
// browser) and learns nothing of the outcome. Only https: addresses and the store's market:
// scheme are opened; anything else is refused with a logged error. The desktop build installs the
// system's opener (an argument vector, never a shell); without one, as in the headless game, each
// address is logged as "open link: ADDRESS" instead.

#include <functional>
#include <string>
#include <string_view>

namespace furrow {

/// True for an address the game may open: "https:" or "market:" followed by a non-empty rest with
/// no blank or control character.
bool link_allowed(std::string_view address);

class LinkOpener {
public:
    using System = std::function<void(const std::string& address)>;

    /// The system's URL service; empty to log instead of opening.
    void set_system(System system) { system_ = std::move(system); }
    /// Opens an allowed address (true), or refuses it with a logged error (false).
    bool open(std::string_view address);

private:
    System system_;
};

}  // namespace furrow
