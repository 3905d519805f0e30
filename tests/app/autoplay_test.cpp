// The autoplay bot: bad plans named by file and step, the steering reaching waypoints in the test
// yard through the on-screen controls, and the results table with its exit codes.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/autoplay.hpp"
#include "app/autoplay_plan.hpp"
#include "app/autoplay_steering.hpp"
#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/ui/pointer_target.hpp"

namespace furrow {
namespace {

// A fixture button: a click shows its target (the fixture's win or fail dialog).
class AutoplayProbe : public Behaviour, public PointerTarget {
    // A scene that holds this type can load only once it is registered, which arena() does before
    // it hands out the options for the Arena scene.
    FURROW_TYPE(AutoplayProbe)

public:
    Ref<GameObject> target;
    float fill = 0.0f;  // a progress bar's fill, 0..1
    void click(const PointerEvent&) override {
        // The target must be set before the first click, since the reference is followed without a
        // check.
        target->set_active(true);
        // 0.62 is what the table test later expects as "field 62 %" in the printed progress of
        // level 0, so the two numbers change together.
        fill = 0.62f;
    }
    // Each member is passed with the name under which code outside the class reaches it. Renaming
    // a string here breaks whatever data uses that name, even though the C++ member stays the
    // same.
    void fields(FieldVisitor& v) override {
        v("target", target);
        v("fill", fill);
    }
};

// One refused plan. The first character of the JSON tells how it is used: a row that starts with a
// quote is the tail of a plan and gets the shared head put before it, and every other row is
// parsed as it stands.
struct BadPlan {
    const char* json;
    const char* where;  // what the message names after the file
};

// Every row must fail, with a message that starts with the file name and then holds the row's own
// text. Only a part of the message is compared, so its end may be reworded without touching the
// table.
TEST(AutoplayPlan, BadPlansNameTheFileAndTheStep) {
    // The head leaves its object open after a comma, so a tail row has to bring at least one more
    // key and the closing brace. Its level_count of 5 allows levels 0 to 4, which is why a level
    // "5" is refused below and why "same_as" is reported as a whole number from 0 to 4.
    const char* head = R"({"scene": "S", "level_count": 5, "win": {"active": "W"}, "controls": {"pedal": "P"}, )";
    // The large numbers probe conversions. 1e39 is beyond the largest float, about 3.4e38, and
    // 1e300 fits a double but no float. 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32
    // bits, a level count that looks fine. 18446744073709551615 is 2^64 - 1 and would read as -1
    // in a signed 64-bit integer. The range therefore has to be checked before the value is
    // narrowed.
    const BadPlan cases[] = {
        {R"(not json)", "not a JSON object"},
        {R"({"scene": "S", "steps": []})", "needs \"win\""},
        {R"({"scene": "S", "win": {"active": "W"}})", "needs either \"steps\""},
        {R"("levels": {"2": [{"action": "click", "control": "A"}, {"action": "fly"}]}})", "level 2 step 2 (fly): unknown action 'fly'"},
        {R"("levels": {"3": [{"action": "drive_to", "to": [1, 2]}]}})", "level 3 step 1 (drive_to): a point is [x, y, z]"},
        {R"("levels": {"3": [{"action": "drive_to", "to": "Gate"}]}})", "level 3 step 1 (drive_to): needs the \"left\" control"},
        {R"("levels": {"1": [{"action": "walk_to", "to": "Gate", "controls": {"joystick": "J"}}]}})", "level 1 step 1 (walk_to): needs the \"walker\" control"},
        {R"("levels": {"0": [{"action": "drag", "control": "J", "x": 1.5, "y": 0}]}})", "level 0 step 1 (drag): \"x\" is out of range (0 to 1)"},
        {R"("levels": {"0": [{"action": "click", "control": "B", "timeout": 0}]}})", "level 0 step 1 (click): \"timeout\" must be above 0"},
        {R"("levels": {"0": [{"action": "wait_until", "until": {"field": "f", "object": "O", "component": "C"}}]}})", "level 0 step 1 (wait_until): needs \"min\", \"max\" or \"equals\""},
        {R"("levels": {"0": [{"action": "wait_until", "until": [{"active": "A"}, {"glows": "B"}]}]}})", "level 0 step 1 (wait_until): a condition is one of"},
        {R"("levels": {"0": [{"action": "press", "control": "B", "speed": 3}]}})", "level 0 step 1 (press): unknown key 'speed'"},
        {R"("levels": {"5": [{"action": "click", "control": "B"}]}})", "level '5' is not a level number below level_count 5"},
        {R"("levels": {"x1": []}})", "level 'x1' is not a level number"},
        {R"("start": [{"action": "wait"}], "levels": {}})", "start step 1 (wait): wait needs \"seconds\""},
        {R"("fail": {"pref": "Coins", "kind": "double", "min": 1}, "levels": {}})", "fail: a stored value's kind is int, float or string"},
        {R"("levels": {"1": {"same_as": 1}}})", "level 1: \"same_as\" names another level number"},
        {R"("levels": {"1": {"same_as": 0, "steps": []}}})", "level 1: \"same_as\" stands alone"},
        {R"("levels": {"1": {"same_as": 2}}})", "level 1: \"same_as\" 2 names a level without steps of its own"},
        {R"("levels": {"1": {"same_as": 2}, "2": {"same_as": 0}, "0": []}})", "level 1: \"same_as\" 2 names a level without"},
        {R"("levels": {"1": {"controls": {"horn": "H"}}}})", "level 1: unknown control 'horn'"},
        // Numbers past what the bot can hold or finish.
        {R"("levels": {"0": [{"action": "wait", "seconds": 1e39}]}})", "level 0 step 1 (wait): \"seconds\" is out of range (0 to 3600)"},
        {R"("levels": {"0": [{"action": "click", "control": "B", "timeout": 1e300}]}})", "level 0 step 1 (click): \"timeout\" is out of range"},
        {R"("levels": {"0": [{"action": "walk_to", "to": [1e300, 0, 0], "controls": {"joystick": "J", "walker": "W"}}]}})", "level 0 step 1 (walk_to): a point's coordinates are within"},
        {R"("levels": {"0": [{"action": "drive_to", "to": "G", "radius": 1e39}]}})", "level 0 step 1 (drive_to): \"radius\" is out of range"},
        {R"("finish_timeout": -1, "levels": {}})", "\"finish_timeout\" is out of range (0 to 3600)"},
        {R"({"scene": "S", "level_count": 4294967297, "win": {"active": "W"}, "levels": {}})", "\"level_count\" is a whole number from 0 to 1000"},
        {R"("levels": {"1": {"same_as": 1e20}}})", "level 1: \"same_as\" is a whole number from 0 to 4"},
        {R"("levels": {"1": {"same_as": 18446744073709551615}}})", "level 1: \"same_as\" is a whole number from 0 to 4"},
        {R"("progress": {"label": "l", "object": "O", "component": "C", "field": "f", "scale": -1e300}, "levels": {}})", "progress: \"scale\" is out of range"},
    };
    for (const BadPlan& c : cases) {
        std::string text = c.json;
        // front() needs a non-empty string, so a row must not be empty. The row "levels": {"x1":
        // []}} becomes a complete plan here, while the row not json starts with an n and stays as
        // it is.
        if (text.front() == '"') text = head + text;
        // Plan and message are new for each row, so that a message left by one row cannot satisfy
        // the checks of the next.
        AutoplayPlan plan;
        std::string error;
        EXPECT_FALSE(parse_autoplay_plan(text, "plans/Farm.json", plan, error)) << text;
        // With a start position of 0, rfind can match only at the very beginning, which makes this
        // a test for the prefix. The path is just the name to report, since the text itself is
        // passed in.
        EXPECT_EQ(error.rfind("plans/Farm.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << "got: " << error << "\nwanted: " << c.where;
    }
}

// Checks how defaults flow into steps. Controls merge key by key, so a step that names one control
// keeps the plan's others, while a level's own progress entry takes the place of the plan's.
TEST(AutoplayPlan, StepsTakeThePlansControlsUnlessTheyNameTheirOwn) {
    // Level 4 is a bare array of steps and level 7 an object with "steps" and its own progress, so
    // both ways of writing a level are parsed here.
    const char* text = R"({
      "scene": "Farm", "level_count": 12,
      "controls": {"machine": "Tractor", "pedal": "HUD/Race", "left": "HUD/Left", "right": "HUD/Right"},
      "win": {"active": "@UIHandler.GameCompleteDialogue"},
      "progress": {"label": "field", "object": "Bar", "component": "Image", "field": "fill_amount"},
      "start": [{"action": "click", "control": "Help/Resume"}],
      "levels": {
        "4": [{"action": "drive_to", "to": "Gate"},
              {"action": "drive_to", "to": [1, 0, 2], "controls": {"machine": "Harvester"}, "radius": 4, "timeout": 90}],
        "7": {"progress": {"label": "bales", "object": "Slider", "component": "Slider", "field": "value", "scale": 1},
              "steps": [{"action": "wait", "seconds": 2}]}
      }})";
    AutoplayPlan plan;
    std::string error;
    // A failed parse ends the test here and prints the reason, because the lookups below rely on
    // levels 4 and 7 being present.
    ASSERT_TRUE(parse_autoplay_plan(text, "Farm.json", plan, error)) << error;
    ASSERT_EQ(plan.levels.size(), 2u);
    const auto& four = plan.levels.at(4).steps;
    ASSERT_EQ(four.size(), 2u);
    EXPECT_EQ(four[0].controls.at("machine"), "Tractor");
    // A target given as a string ends up in to.object, and one given as three numbers in to.point,
    // as the second step shows.
    EXPECT_EQ(four[0].to.object, "Gate");
    // The label is the action followed by its target. The run's output names steps in the same
    // form, as in "step 2/2 click WinButton".
    EXPECT_EQ(four[0].label, "drive_to Gate");
    EXPECT_EQ(four[1].controls.at("machine"), "Harvester");
    // The second step overrides the machine alone, so its pedal still has to come from the plan.
    EXPECT_EQ(four[1].controls.at("pedal"), "HUD/Race");
    // The point is optional and is read through on the next line, so the test must stop here if it
    // is missing.
    ASSERT_TRUE(four[1].to.point);
    EXPECT_FLOAT_EQ(four[1].to.point->z, 2.0f);
    EXPECT_FLOAT_EQ(four[1].radius, 4.0f);
    EXPECT_FLOAT_EQ(four[1].timeout, 90.0f);
    // Level 4 gives no progress of its own and so reports the plan's "field", while level 7
    // reports "bales".
    EXPECT_EQ(plan.levels.at(4).progress->label, "field");
    EXPECT_EQ(plan.levels.at(7).progress->label, "bales");
    EXPECT_EQ(plan.start.size(), 1u);
}

// Three layers of controls are merged, and the innermost one that names a control wins: the step,
// then the level, then the plan. Level 7 replays level 0 and has to get its steps with level 0's
// controls already merged in, not with the plan's plain ones.
TEST(AutoplayPlan, LevelsTakeTheirOwnControlsAndCanReplayAnotherLevelsPlan) {
    const char* text = R"({
      "scene": "Farm", "level_count": 12,
      "controls": {"machine": "Tractor", "pedal": "HUD/Race", "left": "HUD/Left", "right": "HUD/Right"},
      "win": {"active": "@UIHandler.GameCompleteDialogue"},
      "levels": {
        "0": {"controls": {"machine": "Harvester", "pedal": "Harvester/HUD/Race"},
              "steps": [{"action": "drive_to", "to": "Bay"}, {"action": "drive_to", "to": "Gate", "controls": {"machine": "Cart"}}]},
        "7": {"same_as": 0}
      }})";
    AutoplayPlan plan;
    std::string error;
    ASSERT_TRUE(parse_autoplay_plan(text, "Farm.json", plan, error)) << error;
    // Level 7 must give the same answers as level 0, and the trace tells which of the two a
    // failure belongs to.
    for (int n : {0, 7}) {
        SCOPED_TRACE(n);
        const auto& steps = plan.levels.at(n).steps;
        ASSERT_EQ(steps.size(), 2u);
        EXPECT_EQ(steps[0].controls.at("machine"), "Harvester");
        EXPECT_EQ(steps[0].controls.at("pedal"), "Harvester/HUD/Race");
        // Neither the level nor the step names "left", so it comes from the plan.
        EXPECT_EQ(steps[0].controls.at("left"), "HUD/Left");
        // The machine is named in all three layers here: Tractor in the plan, Harvester in the
        // level and Cart in the step.
        EXPECT_EQ(steps[1].controls.at("machine"), "Cart");
    }
}

// A level given as a string is read from that file, relative to the plan's folder. The test first
// loads a set with one bad level file, then repairs that file and loads again, and last tries a
// path that leaves the folder.
TEST(AutoplayPlan, LevelsCanLiveInFilesBesideThePlan) {
    std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "autoplay_level_files";
    // An output stream creates no folders, so Farm must exist before the level files are written.
    std::filesystem::create_directories(dir / "Farm");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next load. Opening it empties an old file, which lets the test rewrite files in
    // place.
    auto write = [&](const std::filesystem::path& f, const std::string& text) { std::ofstream(dir / f) << text; };
    // Level 1 replays level 0, whose steps come from a file, so "same_as" has to work on steps
    // that were read from elsewhere.
    write("Farm.json", R"({"scene": "Farm", "level_count": 3, "win": {"active": "Won"},
                           "levels": {"0": "Farm/level0.json", "1": {"same_as": 0}, "2": "Farm/level2.json"}})");
    write("Farm/level0.json", R"({"steps": [{"action": "wait", "seconds": 1}]})");
    // The wait lacks its seconds on purpose, so that the first load fails inside a level file.
    write("Farm/level2.json", R"({"steps": [{"action": "wait"}]})");
    AutoplayPlan plan;
    std::string error;
    EXPECT_FALSE(load_autoplay_plan(dir / "Farm.json", plan, error));
    // The message names the level's file rather than the plan, together with the level and step,
    // so an author knows which file to open.
    EXPECT_EQ(error, (dir / "Farm/level2.json").string() + ": level 2 step 1 (wait): wait needs \"seconds\"");

    write("Farm/level2.json", R"({"steps": [{"action": "wait", "seconds": 3}]})");
    // The plan object from the failed load is used again, so the values checked below must come
    // out right whatever that load left in it.
    ASSERT_TRUE(load_autoplay_plan(dir / "Farm.json", plan, error)) << error;
    // The 1 second was written to level0.json and reaches level 1 through "same_as".
    EXPECT_FLOAT_EQ(plan.levels.at(1).steps.at(0).seconds, 1.0f);
    EXPECT_FLOAT_EQ(plan.levels.at(2).steps.at(0).seconds, 3.0f);

    // The path climbs out of the plan's folder and is refused for that reason, with a message of
    // its own.
    write("Farm.json", R"({"scene": "Farm", "level_count": 3, "win": {"active": "Won"}, "levels": {"0": "../escape.json"}})");
    EXPECT_FALSE(load_autoplay_plan(dir / "Farm.json", plan, error));
    EXPECT_NE(error.find("is not a file beside the plan"), std::string::npos) << error;
}

// Loads the plans from the game's asset folder, so a slip in either of these two shows up here
// with its file and step, without playing a level.
TEST(AutoplayPlan, TheGamesPlansParse) {
    for (const char* name : {"MainGameplay.json", "TestYard.json"}) {
        AutoplayPlan plan;
        std::string error;
        EXPECT_TRUE(load_autoplay_plan(World::default_asset_dir() / "autoplay" / name, plan, error)) << error;
    }
}

// Checks the steering as plain calculation, without a scene. Driving and walking get the same
// targets and have to agree on the side to turn to.
TEST(AutoplaySteering, TargetsToTheRightTurnRight) {
    SteerView facing_north;  // forward +z, right +x
    struct Case {
        Vec3 target;
        int steer;
    };
    // The targets behind matter most: {1, 0, -10} lies about 174 degrees to the right, so the
    // short way round is right, and its mirror image has to go left. A rule that looked only at
    // how far ahead a target lies would get no side from these two.
    const Case cases[] = {{{0, 0, 10}, 0}, {{3, 0, 10}, 1}, {{-3, 0, 10}, -1}, {{1, 0, -10}, 1}, {{-1, 0, -10}, -1}};
    for (const Case& c : cases) {
        // The arrival radius is 1 and the nearest target is 10 away, so none of these may count as
        // arrived. A last argument of 0 must leave the pedal down.
        DriveControls d = drive_towards(facing_north, c.target, 1.0f, 0.0f);
        EXPECT_FALSE(d.arrived);
        EXPECT_TRUE(d.pedal);
        EXPECT_EQ(d.steer, c.steer) << c.target.x << "," << c.target.z;
        WalkControls w = walk_towards(facing_north, c.target, 1.0f);
        // The stick's x is centred on 0.5. Together the two checks say that a target straight
        // ahead keeps x between 0.45 and 0.55, and that a target to one side pushes it out of that
        // band on the same side.
        EXPECT_EQ(w.x > 0.55f, c.steer > 0);
        EXPECT_EQ(w.x < 0.45f, c.steer < 0);
    }
    // Across the ground the target is about 0.71 away, inside the radius of 1. With the height of
    // 3 included it would be about 3.08 and not reached.
    EXPECT_TRUE(drive_towards(facing_north, {0.5f, 3.0f, 0.5f}, 1.0f, 0.0f).arrived);  // height does not count
    facing_north.speed = 6.0f;
    // The target is still 20 ahead, so it is the speed of 6 against the limit of 5 that lifts the
    // pedal.
    EXPECT_FALSE(drive_towards(facing_north, {0, 0, 20}, 1.0f, 5.0f).pedal);
}

// Writes a plan to a folder under the system's temporary one and returns its path for the options.
// A second call with the same name replaces the file, so each plan must be run before the next is
// written under that name.
std::filesystem::path write_plan(const std::string& name, const std::string& text) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "furrow_autoplay_test";
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / name;
    // The temporary stream closes with this statement, so the file is complete when the path is
    // returned.
    std::ofstream(file) << text;
    return file;
}

// In the test yard: walk to the tractor, get in, and drive to a waypoint; won when the tractor is
// there. Waypoints ahead, to either side and behind.
TEST(AutoplaySteering, DrivesTheTractorToWaypointsInTheTestYard) {
    log_set_echo(false);
    // The waypoints are JSON text because each is pasted twice into the plan, as the win's point
    // and as the target of the last step.
    const char* waypoints[] = {"[0, 0, 14]", "[12, 0, 10]", "[-10, 0, 8]", "[3, 0, -12]"};
    for (const char* to : waypoints) {
        // The drive ends within 2.5 of the waypoint and the win asks for 3, which leaves 0.5 for
        // rolling on. The wait for the enabled VehicleController keeps the drive from starting
        // before the click on the riding button has handed over the tractor.
        std::string text = std::string(R"({
          "scene": "TestYard",
          "controls": {"joystick": "Farmer/JoystickHUD/Joystick", "walker": "@FarmerMovement", "machine": "Tractor",
                       "pedal": "DrivingHUD/Race", "left": "DrivingHUD/Left", "right": "DrivingHUD/Right"},
          "win": {"near": "Tractor", "point": )") + to + R"(, "radius": 3},
          "finish_timeout": 0.1,
          "steps": [
            {"action": "walk_to", "to": "Tractor/TractorRiding/RidingPoint", "radius": 0.5, "timeout": 20},
            {"action": "click", "control": "Tractor/TractorRiding/RidingHUD/RidingButton", "timeout": 3},
            {"action": "wait_until", "until": {"field": "enabled", "object": "Tractor", "component": "VehicleController", "equals": true}},
            {"action": "drive_to", "to": )" + to + R"(, "radius": 2.5, "timeout": 40}
          ]})";
        AutoplayOptions options;
        options.scene = "TestYard";
        options.plan_file = write_plan("waypoint.json", text);
        // Both output arguments get this one stream, so a failed check prints the run's progress
        // and its errors in the order they came.
        std::ostringstream out;
        std::vector<AutoplayLevelResult> rows;
        EXPECT_EQ(run_autoplay(options, out, out, &rows), 0) << to << "\n" << out.str();
        // A plan with top-level steps instead of levels yields a single row, which must exist
        // before it is read.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].result, "won") << to << ": " << rows[0].note;
    }
}

// A trip towards a far waypoint ends as soon as its "until" holds: the win counts only after the
// steps, near where the trip was cut short, so a trip that ran on to its waypoint would lose.
TEST(AutoplaySteering, AnUntilEndsATripBeforeItsWaypoint) {
    log_set_echo(false);
    struct Trip {
        const char* steps;
        const char* win;
    };
    // The walk aims at z 40 but is cut off near z -3, and the win allows only 1.5 around that
    // spot. The drive aims at z 90 and is cut off near z 12, where releasing the pedal, pulling
    // the handbrake and waiting 3 seconds must bring the tractor to rest. Its win radius of 10
    // covers the braking distance.
    const Trip trips[] = {
        {R"({"action": "walk_to", "to": [-2.2, 0, 40], "timeout": 20,
             "until": {"near": "@FarmerMovement", "point": [-2.2, 0, -3], "radius": 0.5}})",
         R"({"near": "@FarmerMovement", "point": [-2.2, 0, -3], "radius": 1.5})"},
        {R"({"action": "walk_to", "to": "Tractor/TractorRiding/RidingPoint", "radius": 0.5, "timeout": 20},
            {"action": "click", "control": "Tractor/TractorRiding/RidingHUD/RidingButton", "timeout": 3},
            {"action": "wait_until", "until": {"field": "enabled", "object": "Tractor", "component": "VehicleController", "equals": true}},
            {"action": "drive_to", "to": [0, 0, 90], "timeout": 40,
             "until": {"near": "Tractor", "point": [0, 0, 12], "radius": 2}},
            {"action": "release", "control": "DrivingHUD/Race"},
            {"action": "press", "control": "DrivingHUD/Handbrake"},
            {"action": "wait", "seconds": 3})",
         R"({"near": "Tractor", "point": [0, 0, 12], "radius": 10})"},
    };
    for (const Trip& t : trips) {
        // Without win_after_steps, merely passing the point could win, even on a trip that ignored
        // its "until". The short finish_timeout leaves little time after the last step for the win
        // to come true.
        std::string text = std::string(R"({
          "scene": "TestYard", "win_after_steps": true, "finish_timeout": 0.1,
          "controls": {"joystick": "Farmer/JoystickHUD/Joystick", "walker": "@FarmerMovement", "machine": "Tractor",
                       "pedal": "DrivingHUD/Race", "left": "DrivingHUD/Left", "right": "DrivingHUD/Right"},
          "win": )") + t.win + R"(,
          "steps": [)" + t.steps + "]}";
        AutoplayOptions options;
        options.scene = "TestYard";
        options.plan_file = write_plan("until.json", text);
        std::ostringstream out;
        std::vector<AutoplayLevelResult> rows;
        EXPECT_EQ(run_autoplay(options, out, out, &rows), 0) << t.steps << "\n" << out.str();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].result, "won") << t.steps << ": " << rows[0].note;
    }
}

// No plan file is given, so the plan is found by the scene's name, here the game's own TestYard
// plan.
TEST(Autoplay, TheTestYardLapWinsEndToEnd) {
    log_set_echo(false);
    AutoplayOptions options;
    options.scene = "TestYard";
    std::ostringstream out;
    std::vector<AutoplayLevelResult> rows;
    EXPECT_EQ(run_autoplay(options, out, out, &rows), 0) << out.str();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].result, "won") << rows[0].note;
    // A win that already held at the start would end the run almost at once; more than 5 seconds
    // of game time shows that the lap was driven.
    EXPECT_GT(rows[0].game_time, 5.0);
    // The total after the slash is left open, so steps can be added to the plan without changing
    // this test.
    EXPECT_NE(out.str().find("TestYard: step 5/"), std::string::npos) << out.str();
}

// The game's own start steps in MainGameplay: the help dialog shows after two seconds and the
// bot closes it with its Resume button, so game time runs again for the level's own steps.
TEST(Autoplay, TheStartStepsCloseTheHelpDialogInMainGameplay) {
    log_set_echo(false);
    std::ifstream in(World::default_asset_dir() / "autoplay" / "MainGameplay.json");
    Json plan = Json::parse(in);
    // The start steps and controls stay as the game has them. Only the levels and the win are
    // replaced, so the test depends on the start steps and not on how level 3 is played.
    plan["levels"] = Json::parse(R"({"3": [{"action": "wait", "seconds": 1, "timeout": 3}]})");
    plan["win"] = Json::parse(R"([{"active": "@UIHandler.HelpDialogue", "is": false},
                                  {"pref": "LevelNo", "equals": 3}, {"pref": "UnLocked", "equals": 12}])");
    // The help dialog is not up yet in the first two seconds, so "is": false would already hold
    // then. Judging the win after the steps makes the closed dialog count.
    plan["win_after_steps"] = true;
    AutoplayOptions options;
    options.plan_file = write_plan("main_gameplay.json", plan.dump());
    options.levels = {3};
    std::ostringstream out;
    std::vector<AutoplayLevelResult> rows;
    EXPECT_EQ(run_autoplay(options, out, out, &rows), 0) << out.str();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].result, "won") << rows[0].note;
    // Start steps and level steps are numbered together: the level has one step here, so a total
    // of 3 means two start steps, the second of which is the click.
    EXPECT_NE(out.str().find("level 3: step 2/3 click Canvas/HelpDialogue/Resume"), std::string::npos) << out.str();
}

// Options for the fixture's Arena scene. An empty list of levels plays every level of its plan.
// The table test calls this several times in one process, so registering the probe again has to be
// harmless.
AutoplayOptions arena(std::vector<int> levels) {
    TypeRegistry::instance().add<AutoplayProbe>();
    AutoplayOptions options;
    options.game.asset_dir = FURROW_TEST_FIXTURES "/autoplay";
    options.scene = "Arena";
    options.levels = std::move(levels);
    return options;
}

// The fixture's four levels end in different ways: a win, a loss, a level without a plan and a
// step that times out. The exit code is 0 when all the chosen levels were won, 1 when one was not,
// and 2 when the request itself cannot be run.
TEST(Autoplay, TheTableShowsWonFailedAndStuckAndOnlyAllWonExitsZero) {
    log_set_echo(false);
    std::ostringstream out;
    std::vector<AutoplayLevelResult> rows;
    EXPECT_EQ(run_autoplay(arena({}), out, out, &rows), 1) << out.str();
    ASSERT_EQ(rows.size(), 4u);
    struct Want {
        const char* level;
        const char* result;
        const char* note;
    };
    // The note stays empty for a level that ended by winning or failing. A stuck level says why,
    // and for a timeout that includes the step, its label and the condition that was still unmet.
    const Want want[] = {{"0", "won", ""}, {"1", "failed", ""}, {"2", "stuck", "no plan"},
                         {"3", "stuck", "step 1/1 wait_until Never timed out: Never is not active"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].level, want[i].level);
        EXPECT_EQ(rows[i].result, want[i].result) << rows[i].level;
        EXPECT_EQ(rows[i].note, want[i].note) << rows[i].level;
    }
    EXPECT_NEAR(rows[0].game_time, 0.5, 0.05);
    const std::string text = out.str();
    // One string spans both lines, so the progress must be printed directly after the step that
    // changed it. The 62 % is the probe's fill of 0.62 after its click.
    EXPECT_NE(text.find("level 0: step 2/2 click WinButton\nlevel 0: field 62 %\n"), std::string::npos) << text;
    std::size_t table = text.find("level      result");
    ASSERT_NE(table, std::string::npos) << text;
    EXPECT_NE(text.find("2          stuck"), std::string::npos) << text;
    // The search starts at the table's header, so a "no plan" printed earlier during the run does
    // not count.
    EXPECT_NE(text.find("no plan", table), std::string::npos) << text;

    // The same levels one at a time: the win alone gives 0, while the failed and the stuck level
    // each give 1.
    EXPECT_EQ(run_autoplay(arena({0}), out, out, &rows), 0);
    EXPECT_EQ(run_autoplay(arena({1}), out, out, &rows), 1);
    EXPECT_EQ(run_autoplay(arena({2}), out, out, &rows), 1);
    EXPECT_EQ(run_autoplay(arena({4}), out, out, &rows), 2);  // not a level of the plan
}

struct Outcome {
    // The child's exit code, or -1 when it did not exit by itself, for instance after a signal. No
    // case expects -1, so a crash fails the check.
    int status;
    std::string output;
};

// The furrow command on the game's own assets, as a child process.
Outcome furrow_command(const std::string& args) {
    // The line is run by a shell, so the arguments are split there, and the redirection at the end
    // brings stderr into the same pipe as stdout.
    std::string cmd = std::string(FURROW_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // pclose waits for the child and returns its wait status, not its exit code, so the macros
    // below have to unpack it. It comes after the read loop because closing the pipe early could
    // cut off a child that is still writing.
    int raw = pclose(p);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

TEST(AutoplayCommand, FlagsAndExitCodes) {
    struct Case {
        const char* args;
        int status;
        const char* shows;
    };
    // Levels count from 0, so with 12 levels the number 12 is the first one refused. The rows with
    // status 2 are requests that never get to play, unlike a level that is played and not won.
    const Case cases[] = {
        {"--headless --autoplay --scene TestYard", 0, "TestYard   won"},
        // Every level of the game has its plan now; "no plan" is the fixture arena's level 2 above.
        {"--headless --autoplay --level 4", 0, "4          won"},
        {"--headless --autoplay --level 12", 2, "level 12 is not one of the 12 levels"},
        {"--headless --autoplay --level x", 2, "--level takes a level number"},
        {"--autoplay", 2, "--autoplay runs headless"},
        {"--headless --autoplay --scene Nowhere", 2, "Nowhere.json: cannot be read"},
    };
    for (const Case& c : cases) {
        Outcome o = furrow_command(c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.output;
        EXPECT_NE(o.output.find(c.shows), std::string::npos) << c.args << "\n" << o.output;
    }
}

}  // namespace
}  // namespace furrow
