#include "frontend/getting_user_name.hpp"

#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/text.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// The code point starting at `i` and its length in bytes, or length 0 for a byte that starts no
// valid sequence (overlong forms, surrogates and values past U+10FFFF are not valid).
std::pair<char32_t, std::size_t> decode(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return {0, 0};
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
    return {c, n};
}

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string clean_player_name(std::string_view typed) {
    std::string out;
    int kept = 0;
    for (std::size_t i = 0; i < typed.size() && kept < kPlayerNameLimit;) {
        auto [c, n] = decode(typed, i);
        if (n == 0) {
            ++i;  // a broken byte goes; what follows may still be whole
            continue;
        }
        if (!is_control(c)) {
            out.append(typed.substr(i, n));
            ++kept;
        }
        i += n;
    }
    return out;
}

void GettingUserName::greet(const std::string& name) { txtusername->text = "Helo " + name + "!"; }

void GettingUserName::on_first_frame() { greet(clean_player_name(prefs().get_string(kUserName, ""))); }

void GettingUserName::GettingSettingUsername() {
    std::string name = clean_player_name(inputusername->text);
    greet(name);
    log_info("user enter" + name);
    prefs().set_string(kUserName, name);
    HiddinngDialouge();
}

void GettingUserName::HiddinngDialouge() {
    Dialaogeuseername->set_active(false);
    Dialaogemainmenue->set_active(true);
    panalusername->set_active(true);
}

void GettingUserName::ShowingDialouge() {
    log_info("Showing user name dialouge");
    Dialaogeuseername->set_active(true);
    panalusername->set_active(false);
}

void GettingUserName::fields(FieldVisitor& v) {
    v("inputusername", inputusername);
    v("txtusername", txtusername);
    v("Dialaogeuseername", Dialaogeuseername);
    v("Dialaogemainmenue", Dialaogemainmenue);
    v("panalusername", panalusername);
}

void GettingUserName::methods(MethodTable<GettingUserName>& m) {
    m.add("GettingSettingUsername", &GettingUserName::GettingSettingUsername);
    m.add("HiddinngDialouge", &GettingUserName::HiddinngDialouge);
    m.add("ShowingDialouge", &GettingUserName::ShowingDialouge);
}

}  // namespace furrow
