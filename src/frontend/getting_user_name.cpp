/*
 * Takes a typed player name, cleans it, greets the player with it and stores it, then swaps the
 * name dialog for the main menu. At start the stored name goes through the same cleaning before
 * the greeting is shown.
 */
#include "frontend/getting_user_name.hpp"

#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/printable_text.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/text.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// C0 controls and DEL are one byte; the C1 controls (U+0080..U+009F) are 0xC2 0x80..0x9F.
bool is_control(std::string_view character) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and the
    // comparisons below would go wrong.
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(character[k]); };
    if (character.size() == 1) return b(0) < 0x20 || b(0) == 0x7F;
    // U+0085 (0xC2 0x85) counts as a control, while U+00A9 (0xC2 0xA9) does not.
    return character.size() == 2 && b(0) == 0xC2 && b(1) < 0xA0;
}

}  // namespace

std::string clean_player_name(std::string_view typed) {
    std::string out;
    int kept = 0;
    // The limit counts characters kept, not bytes: a two-byte letter uses one place, and dropped
    // controls or broken bytes use none.
    for (std::size_t i = 0; i < typed.size() && kept < kPlayerNameLimit;) {
        std::size_t n = utf8_sequence_length(typed, i);
        if (n == 0) {
            ++i;  // a broken byte goes; what follows may still be whole
            continue;
        }
        std::string_view character = typed.substr(i, n);
        if (!is_control(character)) {
            out.append(character);
            ++kept;
        }
        i += n;
    }
    return out;
}

void GettingUserName::greet(const std::string& name) { txtusername->text = "Helo " + name + "!"; }

void GettingUserName::on_first_frame() { greet(clean_player_name(prefs().get_string(kUserName, ""))); }

void GettingUserName::GettingSettingUsername() {
    // The cleaned name is what gets shown, logged and stored, so the next start greets the player
    // the same way.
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
    // The main menu object is not touched here, so it stays as it was behind the name dialog.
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
