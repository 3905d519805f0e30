#pragma once
// The main menu's name dialog: the greeting from the stored name, storing a newly typed one, and
// the switch between the name dialog and the main menu panel.

#include <string>
#include <string_view>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class InputField;
class Text;

/// The longest player's name kept, in characters.
inline constexpr int kPlayerNameLimit = 20;

/// What may be stored and drawn of a typed name: valid UTF-8 only (a broken sequence is dropped),
/// no control characters, at most kPlayerNameLimit characters.
std::string clean_player_name(std::string_view typed);

class GettingUserName : public Behaviour {
    FURROW_TYPE(GettingUserName)

public:
    Ref<InputField> inputusername;
    Ref<Text> txtusername;
    Ref<GameObject> Dialaogeuseername;
    Ref<GameObject> Dialaogemainmenue;
    Ref<GameObject> panalusername;

    /// The name confirm button: stores the typed name (an empty one too) and greets with it.
    void GettingSettingUsername();
    /// Name dialog off; main menu panel and greeting on.
    void HiddinngDialouge();
    /// Name dialog on, greeting off.
    void ShowingDialouge();

    /// The greeting "Helo " + the stored name + "!".
    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<GettingUserName>& m);

private:
    void greet(const std::string& name);
};

}  // namespace furrow
