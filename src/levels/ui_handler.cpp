/*
 * Runs one level from loading to the scene change that leaves it. The end of play comes in through
 * GameComplete or TimeOver, and decide() lets the first of these calls alone start its sequence,
 * which waits, shows a dialog and slows time almost to a stop. Coins, unlocks and the level number
 * live in the preferences, which is how they outlast the scene. The buttons then either bring play
 * back or store what the next scene needs and load it.
 */
#include "levels/ui_handler.hpp"

#include <string>

#include "ads/ads_manager.hpp"
#include "core/driving_controls.hpp"
#include "core/preference_keys.hpp"
#include "core/scene_lookup.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/ui/text.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr int kCoinsPerLevel = 200;
constexpr int kLastLevel = kLevelCount - 1;
// Close to zero but not zero, so waits in scaled time still advance, though 2 s of them last 2000
// s at this scale.
constexpr float kPausedScale = 0.001f;  // pause and fail dialogs
constexpr float kHeldScale = 0.0001f;   // help and win dialogs

void set_time_scale(float scale) { game_time().time_scale = scale; }

}  // namespace

// ---- set-up ------------------------------------------------------------------------------------

void UIHandler::on_load() {
    // The four dialogs are hidden here, whatever active state the scene gave them.
    HelpDialogue->set_active(false);
    PauseScreenDialogue->set_active(false);
    GameCompleteDialogue->set_active(false);
    GameFailDialogue->set_active(false);
    // Play starts with the driving controls at rest, however the last play was left.
    release_driving_controls(prefs());
    bool sound_on = prefs().get_int(kSoundOnOff, 0) != 0;
    float volume = prefs().get_float(kVolumevaluefromslider, 0.0f);
    for (AudioSource* source : canvas_sources()) {
        // Sources are switched both ways here, but the volume is set just for sound that is on.
        source->set_enabled(sound_on);
        if (sound_on) source->set_volume(volume);
    }
}

void UIHandler::on_first_frame() {
    LevUpCheck = true;
    show_coins();
    set_time_scale(1.0f);
}

// ---- outcomes ----------------------------------------------------------------------------------

bool UIHandler::decide(Outcome outcome, const char* call) {
    if (outcome_ == Outcome::open) {
        outcome_ = outcome;
        return true;
    }
    // One line a run: a machine standing in a hazard calls again on every physics step.
    if (ignored_completions_ + ignored_time_overs_ == 0)
        log_info(std::string(call) + " ignored: the level is already " + (outcome_ == Outcome::won ? "won" : "lost") +
                 " (later outcome calls of this run are ignored without a line)");
    // Counted after the log check above, so both counters are still zero when the first ignored
    // call arrives. GameComplete followed by two TimeOver calls gives true, then false with a log
    // line, then false in silence, and ignored_time_overs_ ends at 2.
    if (outcome == Outcome::won)
        ++ignored_completions_;
    else
        ++ignored_time_overs_;
    return false;
}

int UIHandler::ignored_calls(std::string_view call) const {
    // An unknown name gives 0 rather than an error, so a misspelt one looks like a run without
    // ignored calls.
    return call == "GameComplete" ? ignored_completions_ : call == "TimeOver" ? ignored_time_overs_ : 0;
}

void UIHandler::GameComplete() {
    if (!decide(Outcome::won, "GameComplete")) return;
    start_sequence(completion());
    // The request does not wait for the sequence, whose dialog appears only after its delay.
    request_interstitial();
}

Sequence UIHandler::completion() {
    co_await seconds(2);
    // Lowered only after the wait: set before it, this scale would stretch the 2 s to 20000 s.
    set_time_scale(kHeldScale);
    // Neither field is filled at load, so the unlock test below depends on these two reads.
    LevelNO = prefs().get_int(kLevelNo, 0);
    UnLockedLev = prefs().get_int(kUnLocked, 0);
    Scorevalue = prefs().get_int(kCoinScore, 0) + kCoinsPerLevel;
    // Stored before show_coins(), which reads the preference and not Scorevalue. A stored 600
    // becomes 800 here and is then displayed.
    prefs().set_int(kCoinScore, Scorevalue);
    show_coins();
    // Finishing the newest open level opens the next one.
    if (LevelNO + 1 == UnLockedLev) prefs().set_int(kUnLocked, prefs().get_int(kUnLocked, 0) + 1);
    // Levels count from 0, so finishing level 11 with 12 open raises the count to 13, and this
    // brings it back to 12.
    if (prefs().get_int(kUnLocked, 0) > kLevelCount) prefs().set_int(kUnLocked, kLevelCount);
    required_component<AudioSource>("winsound").play();
    GameCompleteDialogue->set_active(true);
    set_canvas_sound(false);
}

void UIHandler::TimeOver() {
    if (!decide(Outcome::lost, "TimeOver")) return;
    start_sequence(time_over());
    request_interstitial();
}

Sequence UIHandler::time_over() {
    // Play and canvas sound continue during the wait, since both are cut only after it.
    co_await seconds(2);
    set_canvas_sound(false);
    required_component<AudioSource>("failsound").play();
    GameFailDialogue->set_active(true);
    set_time_scale(kPausedScale);
}

// ---- dialogs -----------------------------------------------------------------------------------

void UIHandler::PauseButtonPressed() {
    start_sequence(pause());
    request_interstitial();
}

Sequence UIHandler::pause() {
    co_await seconds(2);
    // As in time_over(), the time scale is lowered last, when no wait of this sequence is left for
    // it to stretch.
    set_canvas_sound(false);
    PauseScreenDialogue->set_active(true);
    set_time_scale(kPausedScale);
}

void UIHandler::ResumeButtonPressed() {
    set_time_scale(1.0f);
    set_canvas_sound(true);  // whatever "SoundOnOff" holds
    // Pause and help share this handler, so both dialogs are hidden without asking which one was
    // open.
    PauseScreenDialogue->set_active(false);
    HelpDialogue->set_active(false);
}

void UIHandler::HelpDialogueInGamePlayButtonPressed() {
    // Unlike the pause dialog, help opens without a wait and leaves the canvas sound as it is.
    HelpDialogue->set_active(true);
    set_time_scale(kHeldScale);
    request_interstitial();
}

// ---- leaving the level -------------------------------------------------------------------------

void UIHandler::RestartButtonPressed() {
    // The brake value is a stored preference and would outlast the scene, so restart, home, next
    // and level-up each set it back to 0.
    prefs().set_float(kBrake, 0.0f);
    request_interstitial();
    set_time_scale(1.0f);
    world().load_scene("MainGameplay");
}

void UIHandler::HomeButtonPressed() {
    prefs().set_float(kBrake, 0.0f);
    request_interstitial();
    world().load_scene("MainMenue");
}

void UIHandler::NewNextButtonPressed() {
    prefs().set_float(kBrake, 0.0f);
    request_interstitial();
    world().load_scene("LevelSelection");
}

void UIHandler::LeveUpButtonPressed() {
    prefs().set_float(kBrake, 0.0f);
    LevelNO = prefs().get_int(kLevelNo, 0);
    UnLockedLev = prefs().get_int(kUnLocked, 0);
    if (LevUpCheck) {
        // Disarmed before the stored level moves on, so pressing again before the scene changes
        // cannot skip a level.
        LevUpCheck = false;
        if (LevelNO < UnLockedLev) {
            // A random level started from button 10 or 11 advances from that button.
            int actual = prefs().get_int(kActualLevel, -1);
            if (actual != -1) prefs().set_int(kLevelNo, actual);
            prefs().set_int(kLevelNo, prefs().get_int(kLevelNo, 0) + 1);
            // From level 11 the stored number becomes 12, past kLastLevel, so the selection screen
            // is loaded. The check at the end of the method reads the same 12 and does not load
            // gameplay on top.
            if (prefs().get_int(kLevelNo, 0) > kLastLevel) {
                set_time_scale(1.0f);
                world().load_scene("LevelSelection");
            }
        }
    }
    // A second press replays the stored level.
    if (prefs().get_int(kLevelNo, 0) <= kLastLevel) {
        // A first press ends here too: after level 3 the stored number is 4, which is within
        // kLastLevel, and gameplay loads with it.
        set_time_scale(1.0f);
        world().load_scene("MainGameplay");
    }
}

// ---- goods buttons -----------------------------------------------------------------------------

void UIHandler::PicButtonPressed() { call_required(game_object(), "CartObjecctsManager", "PicFunction"); }

void UIHandler::DropButtonPressed() {}

// ---- helpers -----------------------------------------------------------------------------------

std::vector<AudioSource*> UIHandler::canvas_sources() { return required_object("Canvas").get_components<AudioSource>(); }

void UIHandler::set_canvas_sound(bool enabled) {
    // The sources are looked up again on each call, so one added to the canvas since loading is
    // switched as well. Volumes are left alone.
    for (AudioSource* source : canvas_sources()) source->set_enabled(enabled);
}

void UIHandler::request_interstitial() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAdsInCounter();
}

// Shows what is stored, so a change to the coins must be written to kCoinScore before this is
// called.
void UIHandler::show_coins() { txtScore->text = std::to_string(prefs().get_int(kCoinScore, 0)); }

void UIHandler::fields(FieldVisitor& v) {
    v("HelpDialogue", HelpDialogue);
    v("PauseScreenDialogue", PauseScreenDialogue);
    v("GameCompleteDialogue", GameCompleteDialogue);
    v("GameFailDialogue", GameFailDialogue);
    v("Scorevalue", Scorevalue);
    v("txtScore", txtScore);
    v("LevelNO", LevelNO);
    v("UnLockedLev", UnLockedLev);
    v("LevUpCheck", LevUpCheck);
    v("isPicPressed", isPicPressed);
}

void UIHandler::methods(MethodTable<UIHandler>& m) {
    // The strings are the names for calls by text; a renamed method stays reachable for such
    // callers only while its string is unchanged.
    m.add("GameComplete", &UIHandler::GameComplete);
    m.add("TimeOver", &UIHandler::TimeOver);
    m.add("PauseButtonPressed", &UIHandler::PauseButtonPressed);
    m.add("ResumeButtonPressed", &UIHandler::ResumeButtonPressed);
    m.add("HelpDialogueInGamePlayButtonPressed", &UIHandler::HelpDialogueInGamePlayButtonPressed);
    m.add("RestartButtonPressed", &UIHandler::RestartButtonPressed);
    m.add("HomeButtonPressed", &UIHandler::HomeButtonPressed);
    m.add("NewNextButtonPressed", &UIHandler::NewNextButtonPressed);
    m.add("LeveUpButtonPressed", &UIHandler::LeveUpButtonPressed);
    m.add("PicButtonPressed", &UIHandler::PicButtonPressed);
    m.add("DropButtonPressed", &UIHandler::DropButtonPressed);
}

}  // namespace furrow
