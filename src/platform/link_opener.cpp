/*
 * Checks an address by its leading scheme, then passes a copy to the installed opener or logs it.
 * The match is case-sensitive, so "HTTPS:" is refused.
 */
#include "platform/link_opener.hpp"

#include "platform/log.hpp"
#include "platform/printable_text.hpp"

namespace furrow {

bool link_allowed(std::string_view address) {
    std::string_view rest;
    if (address.starts_with("https:"))
        rest = address.substr(6);
    else if (address.starts_with("market:"))
        rest = address.substr(7);
    else
        return false;
    if (rest.empty()) return false;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // blanks.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

bool LinkOpener::open(std::string_view address) {
    if (!link_allowed(address)) {
        log_error("refused to open link \"" + printable(address) + "\": only https: and market: addresses open");
        return false;
    }
    std::string a(address);
    if (system_)
        system_(a);
    else
        log_info("open link: " + a);
    return true;
}

}  // namespace furrow
