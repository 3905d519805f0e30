#pragma once
// Animation controllers: named parameters (bool, float, int, trigger) that behaviours set, a
// playback speed, and a current state. An optional state table moves between states when
// parameters say so; the desktop renderer only needs the current state and its clip.
//
// State table (scene data, both lists of strings):
//   states:      "Idle", "Walk=walk_cycle"        a state, optionally with its clip; the first
//                                                 is where the controller starts
//   transitions: "Idle->Walk:walking"             bool true (or trigger set; a trigger is used up)
//                "Walk->Idle:!walking"            bool false
//                "*->Carry:carrying&Blend>0.5"    from any state; conditions joined by '&';
//                                                 numbers compare with > < == !=
// Transitions are tried in list order each frame and at most one is taken.
//
// Each update plays the current state's clip, the ClipDefinition of that name on the animator's
// object, at the state time (see clip_player.hpp): entering a state takes the parts' pose as the
// clip's rest pose; leaving it holds spins and moves where they are and settles swings back to
// rest. A disabled animator gets no frames, so it moves nothing and its parts hold their pose.
//
// Parameters are declared in `parameters` ("Walk:float", "riding:bool", "Jump:trigger",
// "Step:int") and each one is a field under its own name, so scenes give start values and
// scripts read and write them. Setting a parameter that was not declared declares it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/effects/clip_player.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Animator : public Behaviour {
    FURROW_TYPE(Animator)

public:
    enum class Kind { boolean, real, integer, trigger };

    /// Playback speed; state time advances by scaled frame time × speed.
    float speed = 1.0f;
    std::vector<std::string> states;
    std::vector<std::string> transitions;

    void set_bool(std::string_view name, bool value);
    void set_float(std::string_view name, float value);
    void set_integer(std::string_view name, int value);
    void set_trigger(const std::string& name);
    void reset_trigger(const std::string& name);
    /// A parameter's value; false or 0 when it is not declared (or of another kind).
    bool get_bool(std::string_view name) const;
    float get_float(std::string_view name) const;
    int get_integer(std::string_view name) const;
    bool has_parameter(std::string_view name) const;

    /// The current state: the table's first until a transition or play() moves it ("" when the
    /// table names none).
    std::string state() const;
    bool is_in_state(std::string_view name) const { return state() == name; }
    /// The current state's clip ("" when the table gives none).
    std::string current_clip() const;
    /// Seconds spent in the current state, at the animator's speed.
    float state_time() const { return state_time_; }
    /// Goes to a state at once and starts its time over.
    void play(const std::string& state);

    /// Advances state time by `seconds` × speed, takes the first transition whose conditions
    /// hold, then poses the parts by the current state's clip.
    void update(float seconds);

    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<Animator>& m);

private:
    struct Parameter {
        std::string name;
        Kind kind = Kind::boolean;
        bool flag = false;  // bool and trigger
        int integer = 0;
        float real = 0.0f;
    };
    struct Condition {
        std::string parameter;
        enum class Test { is_true, is_false, greater, less, equal, not_equal } test = Test::is_true;
        float value = 0.0f;
    };
    struct Transition {
        std::string from;  // "*": any state
        std::string to;
        std::vector<Condition> conditions;
    };

    Parameter* find(std::string_view name);
    const Parameter* find(std::string_view name) const;
    /// The parameter of that name and kind, declared now if missing; null for a kind mismatch.
    Parameter* param_of(std::string_view name, Kind kind);
    void declare(const std::vector<std::string>& declarations);
    std::vector<std::string> declarations() const;
    void parse_table();
    bool holds(const Condition& c) const;
    void enter_first_state();
    std::string first_state() const;

    std::vector<Parameter> parameters_;
    /// Counts entries into a state (a state played again counts too), so the clip starts over.
    void entered();
    /// Starts the current state's clip after an entry (letting go of the last one) and poses it.
    void animate(float seconds);

    std::string state_;
    float state_time_ = 0.0f;
    std::uint64_t entries_ = 0;
    std::uint64_t animated_entry_ = ~std::uint64_t{0};
    ClipPlayer player_;
    // The parsed table and the lists it came from, so it is parsed again only after a change.
    std::vector<std::string> parsed_states_, parsed_transitions_;
    std::vector<Transition> table_;
    bool parsed_ = false;
};

}  // namespace furrow
