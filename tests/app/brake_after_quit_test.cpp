// Quitting while a bay's ending show holds the handbrake: the show stores "brake" 1, the quit
// writes it to the preference file, and the next launch's first play, a level or a driving
// episode, starts with it released, so that its machine drives off on the pedal.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/headless_game.hpp"
#include "app/script_runner.hpp"
#include "helpers/prefs_test_files.hpp"

namespace furrow {
namespace {

struct NextPlay {
    const char* name;
    const char* script;  // run on the next launch; it starts with the stored value as the quit left it
};

const NextPlay kNextPlays[] = {
    {"Level", R"(expect pref float brake 1
pref int LevelNo 11
scene MainGameplay
expect pref float brake 0
gametime 1.9
frames 9
click Canvas/HelpDialogue/Resume
call Levels/Level11/Tractor/TractorRiding RidingButtonHandling MachineEnabvlingComponent
gametime 1.1
press Levels/Level11/DrivingHUD/Race
gametime 3
expect field Levels/Level11/Tractor VehicleController speed 2..10
)"},
    {"Episode", R"(expect pref float brake 1
scene Episode2
expect pref float brake 0
click Canvas/Briefing/Start
frames 2
press Limos/AutoMobile0/HUD/Race
gametime 3
expect field Limos/AutoMobile0 VehicleController speed 1..30
)"},
};

class QuitDuringTheWinDialog : public prefs_test::PrefsFolder, public ::testing::WithParamInterface<NextPlay> {
protected:
    ScriptResult run(const std::string& text, const char* name) {
        HeadlessOptions options;
        options.prefs_file = file_;
        HeadlessGame game(options);  // its end is the quit: the store writes its file
        std::ostringstream out;
        return ScriptRunner(game, out).run_text(text, name);
    }
};

TEST_P(QuitDuringTheWinDialog, TheNextPlayStartsWithTheHandbrakeReleased) {
    // Level 3's tractor parked in its bay: the ending show, then the win dialog, where the player quits.
    ScriptResult first = run(R"(pref int LevelNo 3
pref int UnLocked 12
scene MainGameplay
gametime 1.9
frames 9
click Canvas/HelpDialogue/Resume
call Levels/Level3/Tractor/TractorRiding RidingButtonHandling MachineEnabvlingComponent
gametime 1.2
set Levels/Level3/LevelHUD/ProgressPanel/Bar Sliderfilling currentValue 120
frames 2
click Levels/Level3/LevelHUD/NextTaskDialog/OK
set Levels/Level3/Tractor Transform rotation [0, 180, 0]
set Levels/Level3/Tractor Transform position [12, 0.05, 1]
gametime 8.4
expect active @UIHandler.GameCompleteDialogue true
expect pref float brake 1
)",
                             "show.txt");
    ASSERT_EQ(first.exit_code, 0) << first.message;
    ScriptResult next = run(GetParam().script, "next.txt");
    EXPECT_EQ(next.exit_code, 0) << next.message;
}

INSTANTIATE_TEST_SUITE_P(Plays, QuitDuringTheWinDialog, ::testing::ValuesIn(kNextPlays),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace furrow
