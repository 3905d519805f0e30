#pragma once
// The autoplay bot's plans, kept as data beside each scene (assets/autoplay/SCENE.json): per level
// a list of steps, each something a player could do with the on-screen controls, or a condition
// on what the screen shows to wait for. The parser checks everything up front so a bad plan is
// reported with its file and step before anything runs.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json_fields.hpp"
#include "platform/math.hpp"

namespace furrow {

/// Something the screen shows that a plan waits for or wins on.
struct AutoplayCondition {
    enum class Kind { active, field, text, pref, near };
    Kind kind = Kind::active;
    std::string object;     // active / field / text / near: the object's name (object_query)
    std::string component;  // field: component type, "GameObject" for the object's own fields
    std::string field;      // field: the field's name; pref: the key
    bool is = true;         // active: wanted state
    std::optional<double> min, max;  // field / pref: an inclusive range
    std::optional<Json> equals;      // field / text / pref: an exact value
    std::string kind_of_pref = "int";  // pref: int, float or string
    // near: within radius of a point or of another object (on the ground plane)
    std::optional<Vec3> point;
    std::string to_object;
    float radius = 1.0f;
};

/// Where a drive_to / walk_to goes: a point or an object.
struct AutoplayTarget {
    std::optional<Vec3> point;
    std::string object;
};

struct AutoplayStep {
    enum class Action { press, release, click, drag, wait, wait_until, drive_to, walk_to };
    Action action = Action::wait;
    std::string label;  // "drive_to Gate", for progress lines and the table
    std::string control;  // press / release / click / drag
    float x = 0.5f, y = 0.5f;  // drag: normalised inside the control
    float seconds = 0.0f;      // wait: game time
    std::vector<AutoplayCondition> until;  // wait_until: all hold; drive_to / walk_to: stop early once all hold
    AutoplayTarget to;                     // drive_to / walk_to
    float radius = 1.5f;                   // drive_to / walk_to: close enough
    float max_speed = 0.0f;                // drive_to: off the pedal above this (0: no limit)
    // Controls and the body they move; the plan's "controls" give the defaults.
    std::map<std::string, std::string> controls;
    float timeout = 10.0f;  // seconds of unscaled time
};

struct AutoplayProgress {
    std::string label;  // "field"
    std::string object, component, field;
    double scale = 100.0;  // fill 0..1 shown as a percentage
};

struct AutoplayLevelPlan {
    std::vector<AutoplayStep> steps;
    std::optional<AutoplayProgress> progress;
};

struct AutoplayPlan {
    std::string file;   // for messages
    std::string scene;  // the scene each level is played in
    int level_count = 0;  // levels of --all; 0 for a single-plan scene (no levels)
    std::vector<AutoplayCondition> win, fail;  // all hold
    std::vector<AutoplayStep> start;           // run before every level's own steps
    std::map<int, AutoplayLevelPlan> levels;   // by level number; -1 for a single-plan scene
    bool win_after_steps = false;  // the win counts only once every step is done (a lap's end)
    float finish_timeout = 10.0f;  // after the last step, how long to wait for the win or fail
    std::optional<AutoplayProgress> progress;  // default for levels without their own
};

/// Parses a plan; false with `error` ("FILE: level 3 step 4 (drive_to): what") when it is bad.
bool parse_autoplay_plan(const std::string& text, const std::string& file_name, AutoplayPlan& out,
                         std::string& error);
bool load_autoplay_plan(const std::filesystem::path& file, AutoplayPlan& out, std::string& error);

}  // namespace furrow
