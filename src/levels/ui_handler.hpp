#pragma once
// The level's controller and HUD on the scene object "Canvas": dialogs, coins, unlocks, the
// sound of the interface, and the buttons that leave a level. Every farming task ends its level
// through GameComplete() or TimeOver(); the first of them decides the level run's outcome.

#include <string_view>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class AudioSource;
class Text;

class UIHandler : public Behaviour {
    FURROW_TYPE(UIHandler)

public:
    Ref<GameObject> HelpDialogue;
    Ref<GameObject> PauseScreenDialogue;
    Ref<GameObject> GameCompleteDialogue;
    Ref<GameObject> GameFailDialogue;
    int Scorevalue = 200;     // coin total after the last completion
    Ref<Text> txtScore;       // the coin display
    int LevelNO = 0;          // "LevelNo" as read at completion and level-up
    int UnLockedLev = 0;      // "UnLocked" as read at the same moments
    bool LevUpCheck = false;  // armed before the first frame; the first level-up press disarms it
    bool isPicPressed = false;

    /// The task is done: the win sequence starts and an interstitial is requested. Once the
    /// run's outcome is decided (by either call), later calls change nothing; the first of them
    /// logs one line.
    void GameComplete();
    /// The level is lost: the fail sequence starts and an interstitial is requested; ignored
    /// like GameComplete() once the outcome is decided.
    void TimeOver();
    /// The calls of `call` ("GameComplete" or "TimeOver") that this run ignored: the log has one
    /// line for them all, the tests of the callers count them here.
    int ignored_calls(std::string_view call) const;

    // Button handlers.
    void PauseButtonPressed();
    /// Closes the pause and the help dialog and brings play and sound back.
    void ResumeButtonPressed();
    void HelpDialogueInGamePlayButtonPressed();
    void RestartButtonPressed();
    void HomeButtonPressed();
    void NewNextButtonPressed();
    /// Goes on to the next level, once per level run.
    void LeveUpButtonPressed();
    /// Hands the press to the goods manager on this object.
    void PicButtonPressed();
    void DropButtonPressed();

    void on_load() override;
    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<UIHandler>& m);

private:
    enum class Outcome { open, won, lost };
    /// True when `outcome` is the run's first: it is then the run's outcome.
    bool decide(Outcome outcome, const char* call);

    Sequence pause();       // 2 s of scaled time, then the pause dialog
    Sequence completion();  // 2 s of scaled time, then coins, unlock and the win dialog
    Sequence time_over();   // 2 s of scaled time, then the fail dialog

    /// The audio sources on the scene object "Canvas", looked up now.
    static std::vector<AudioSource*> canvas_sources();
    static void set_canvas_sound(bool enabled);
    /// The counted interstitial request, skipped when the run has no ad object.
    static void request_interstitial();
    void show_coins();

    // Decided by the first outcome call. Hazards, home, bays and checkpoints call again on every
    // contact; every replay or next level loads the scene afresh, which starts a new run.
    Outcome outcome_ = Outcome::open;
    int ignored_completions_ = 0;
    int ignored_time_overs_ = 0;
};

}  // namespace furrow
