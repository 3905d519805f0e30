/*
 * Runs a state machine declared as text: parameters set from outside decide which transition is
 * taken, and the state entered names the clip that poses the object. update does the steps in a
 * fixed order: parse the table if its text changed, advance the state's time, take at most one
 * transition, then animate. Changes of state are announced by a counter, entries_, which animate
 * compares with the entry it last started the player for. Parameters live in one list that
 * setters, conditions and the field visitor share.
 */
#include "platform/effects/animator.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/effects/clip_text.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Field names of the animator itself; a parameter of the same name is not listed as a field.
constexpr std::array<std::string_view, 7> kFixedFields{"enabled", "speed", "states", "transitions",
                                                       "parameters", "state", "state_time"};

bool is_fixed_field(std::string_view name) {
    return std::find(kFixedFields.begin(), kFixedFields.end(), name) != kFixedFields.end();
}

constexpr std::array<std::pair<std::string_view, Animator::Kind>, 4> kKindNames{{
    {"bool", Animator::Kind::boolean},
    {"float", Animator::Kind::real},
    {"int", Animator::Kind::integer},
    {"trigger", Animator::Kind::trigger},
}};

std::string_view kind_name(Animator::Kind kind) {
    for (const auto& [name, k] : kKindNames)
        if (k == kind) return name;
    // Reached just for a value outside the table, which lists the kinds the setters use.
    return "bool";
}

bool parse_number(std::string_view text, float& out) {
    std::string s(trim_spaces(text));
    // Without this test empty text would pass as a number: strtof consumes nothing, so the end
    // pointer equals both the start and the end.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

}  // namespace

// The pointer is good until parameters_ grows or is replaced, so it should not be kept across a
// setter or declare.
Animator::Parameter* Animator::find(std::string_view name) {
    for (Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::find(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

// Setting an unknown name creates the parameter with the setter's kind. After that the kind is
// fixed: a setter of another kind gets null and a warning, and the value stays as it was.
Animator::Parameter* Animator::param_of(std::string_view name, Kind kind) {
    Parameter* p = find(name);
    if (!p) {
        parameters_.push_back({std::string(name), kind});
        return &parameters_.back();
    }
    if (p->kind == kind) return p;
    log_warning("Animator on '" + game_object().name() + "': parameter '" + std::string(name) + "' is a " +
                std::string(kind_name(p->kind)) + ", not a " + std::string(kind_name(kind)));
    return nullptr;
}

void Animator::set_bool(std::string_view name, bool value) {
    if (Parameter* p = param_of(name, Kind::boolean)) p->flag = value;
}

void Animator::set_float(std::string_view name, float value) {
    if (Parameter* p = param_of(name, Kind::real)) p->real = value;
}

void Animator::set_integer(std::string_view name, int value) {
    if (Parameter* p = param_of(name, Kind::integer)) p->integer = value;
}

void Animator::set_trigger(const std::string& name) {
    // The flag stays up until a transition that tests it is taken or reset_trigger lowers it.
    if (Parameter* p = param_of(name, Kind::trigger)) p->flag = true;
}

void Animator::reset_trigger(const std::string& name) {
    if (Parameter* p = param_of(name, Kind::trigger)) p->flag = false;
}

// Getters neither create a parameter nor warn; a missing name or another kind reads as false or 0.
// A trigger can be read as a bool.
bool Animator::get_bool(std::string_view name) const {
    const Parameter* p = find(name);
    return p && (p->kind == Kind::boolean || p->kind == Kind::trigger) && p->flag;
}

float Animator::get_float(std::string_view name) const {
    const Parameter* p = find(name);
    // No conversion between kinds: an integer parameter reads as 0 here.
    return p && p->kind == Kind::real ? p->real : 0.0f;
}

int Animator::get_integer(std::string_view name) const {
    const Parameter* p = find(name);
    return p && p->kind == Kind::integer ? p->integer : 0;
}

bool Animator::has_parameter(std::string_view name) const { return find(name) != nullptr; }

// Produces the same text declare reads, such as "Speed:float", so the list can go out and come
// back unchanged.
std::vector<std::string> Animator::declarations() const {
    std::vector<std::string> out;
    out.reserve(parameters_.size());
    for (const Parameter& p : parameters_) out.push_back(p.name + ":" + std::string(kind_name(p.kind)));
    return out;
}

// Replaces the whole list, so a parameter that is not named is dropped, even one that a setter
// created.
void Animator::declare(const std::vector<std::string>& list) {
    std::vector<Parameter> next;
    for (const std::string& d : list) {
        std::string_view text = d;
        // The last colon divides, so "a:b:int" declares an integer named "a:b". Without a colon
        // the kind is empty, matches no entry and is reported below.
        auto colon = text.rfind(':');
        std::string_view name = trim_spaces(text.substr(0, colon));
        std::string_view kind_text = colon == std::string_view::npos ? "" : trim_spaces(text.substr(colon + 1));
        auto k = std::find_if(kKindNames.begin(), kKindNames.end(), [&](const auto& e) { return e.first == kind_text; });
        if (name.empty() || k == kKindNames.end()) {
            log_error("Animator: cannot read the parameter \"" + d + "\" (expected NAME:bool, float, int or trigger)");
            continue;
        }
        Parameter p{std::string(name), k->second};
        // A parameter redeclared with another kind starts from its default value.
        if (const Parameter* old = find(name); old && old->kind == p.kind) p = *old;  // keeps its value
        next.push_back(std::move(p));
    }
    parameters_ = std::move(next);
}

void Animator::parse_table() {
    // The texts are public fields, so their contents are compared with the copies last parsed. The
    // copies are taken before parsing, so a bad line is logged once per change and not on each
    // update.
    if (parsed_ && states == parsed_states_ && transitions == parsed_transitions_) return;
    parsed_ = true;
    parsed_states_ = states;
    parsed_transitions_ = transitions;
    table_.clear();
    for (const std::string& line : transitions) {
        std::string_view text = line;
        auto arrow = text.find("->");
        auto colon = text.find(':');
        Transition t;
        // The arrow must come before the colon, so an arrow inside the conditions does not count.
        bool ok = arrow != std::string_view::npos && (colon == std::string_view::npos || colon > arrow);
        if (ok) {
            t.from = trim_spaces(text.substr(0, arrow));
            // In "Idle->Run:Speed>0.5" the arrow is at 4 and the colon at 9, so the target is 9 -
            // 4 - 2 = 3 characters from position 6: "Run".
            t.to = trim_spaces(text.substr(arrow + 2, colon == std::string_view::npos ? std::string_view::npos : colon - arrow - 2));
            ok = !t.from.empty() && !t.to.empty();
        }
        // Without a colon there are no conditions, and the transition is taken at the first update
        // that finds its source state current.
        std::string_view rest = colon == std::string_view::npos ? "" : text.substr(colon + 1);
        // Conditions are joined by '&' and must hold together. A trailing '&' leaves blank text
        // and ends the loop; an empty condition in the middle makes the line unreadable.
        while (ok && !trim_spaces(rest).empty()) {
            auto amp = rest.find('&');
            std::string_view c = trim_spaces(rest.substr(0, amp));
            rest = amp == std::string_view::npos ? "" : rest.substr(amp + 1);
            Condition cond;
            struct Op {
                std::string_view text;
                Condition::Test test;
            };
            // Two-character operators first, so "!=" is not read as a negated name.
            constexpr std::array<Op, 4> ops{{{"==", Condition::Test::equal},
                                             {"!=", Condition::Test::not_equal},
                                             {">", Condition::Test::greater},
                                             {"<", Condition::Test::less}}};
            bool compared = false;
            for (const Op& op : ops) {
                auto at = c.find(op.text);
                if (at == std::string_view::npos) continue;
                cond.parameter = trim_spaces(c.substr(0, at));
                cond.test = op.test;
                // "Speed>=1" is refused here: it matches ">" and leaves "=1", which is not a
                // number.
                ok = parse_number(c.substr(at + op.text.size()), cond.value) && !cond.parameter.empty();
                compared = true;
                break;
            }
            // No operator means a plain test: "Grounded" asks for true or nonzero, "!Grounded" for
            // false or zero.
            if (!compared) {
                bool negated = !c.empty() && c.front() == '!';
                cond.parameter = trim_spaces(negated ? c.substr(1) : c);
                cond.test = negated ? Condition::Test::is_false : Condition::Test::is_true;
                ok = !cond.parameter.empty();
            }
            t.conditions.push_back(std::move(cond));
        }
        // One bad condition drops the whole line; keeping the rest would let the transition fire
        // on fewer conditions than were written.
        if (!ok) {
            log_error("Animator: cannot read the transition \"" + line + "\" (expected FROM->TO:CONDITION&...)");
            continue;
        }
        table_.push_back(std::move(t));
    }
    enter_first_state();
}

// An entry is a state name with an optional clip, so "Idle=Breathe" gives "Idle".
std::string Animator::first_state() const {
    if (states.empty()) return {};
    std::string_view first = states.front();
    return std::string(trim_spaces(first.substr(0, first.find('='))));
}

void Animator::enter_first_state() {
    // Applies just while no state has been entered, so editing the table later leaves the current
    // state and its time alone.
    if (!state_.empty() || states.empty()) return;
    state_ = first_state();
    state_time_ = 0.0f;
    entered();
}

// Before the first parse this already reports the state that will be entered.
std::string Animator::state() const { return state_.empty() ? first_state() : state_; }

std::string Animator::current_clip() const {
    const std::string now = state();
    for (const std::string& s : states) {
        std::string_view text = s;
        auto eq = text.find('=');
        // A state listed without '=' has no clip, and neither has a state missing from the list;
        // both give an empty name.
        if (trim_spaces(text.substr(0, eq)) == now) return eq == std::string_view::npos ? "" : std::string(trim_spaces(text.substr(eq + 1)));
    }
    return {};
}

// Enters the state even when it is already current, so its time and motion start over. The name is
// not looked up in the list.
void Animator::play(const std::string& state) {
    state_ = state;
    state_time_ = 0.0f;
    entered();
}

// A counter rather than a name, so that entering the same state again is noticed too.
void Animator::entered() { ++entries_; }

void Animator::animate(float seconds) {
    if (animated_entry_ != entries_) {
        animated_entry_ = entries_;
        // The old motion is let go before the new clip is looked up, so a state without a clip
        // does not go on with the previous one.
        player_.release();
        std::string clip = current_clip();
        if (const ClipDefinition* next = clip.empty() ? nullptr : find_clip(game_object(), clip))
            player_.start(next, transform());
    }
    // The clip plays at full weight. Parameters that scale it are read with get_float, so one of
    // another kind scales by 0.
    if (player_.playing()) player_.apply(state_time_, 1.0f, [this](std::string_view p) { return get_float(p); });
    else player_.settle(seconds);
}

bool Animator::holds(const Condition& c) const {
    const Parameter* p = find(c.parameter);
    // An unknown parameter fails each test, including "!name".
    if (!p) return false;
    // Values are compared as floats, with a bool or trigger as 1 or 0, so "Fire==1" holds while
    // Fire is set.
    float number = p->kind == Kind::real ? p->real : p->kind == Kind::integer ? static_cast<float>(p->integer) : (p->flag ? 1.0f : 0.0f);
    switch (c.test) {
        case Condition::Test::is_true: return number != 0.0f;
        case Condition::Test::is_false: return number == 0.0f;
        case Condition::Test::greater: return number > c.value;
        case Condition::Test::less: return number < c.value;
        case Condition::Test::equal: return number == c.value;
        case Condition::Test::not_equal: return number != c.value;
    }
    return false;
}

void Animator::update(float seconds) {
    parse_table();
    state_time_ += seconds * speed;
    // The order of the lines is the priority: the first match is taken and the rest wait. A chain
    // A->B->C therefore needs two updates.
    for (const Transition& t : table_) {
        // "*" matches from states other than the target, or a lasting condition would re-enter the
        // target on each update. A named "Run->Run" may re-enter its own state.
        bool from_here = t.from == "*" ? t.to != state_ : t.from == state_;
        if (!from_here) continue;
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const Condition& c) { return holds(c); })) continue;
        state_ = t.to;
        state_time_ = 0.0f;
        entered();
        // Triggers are used up just by the transition taken; one tested by a failed transition
        // stays set for later updates.
        for (const Condition& c : t.conditions)
            if (Parameter* p = find(c.parameter); p && p->kind == Kind::trigger) p->flag = false;
        break;
    }
    animate(seconds * speed);
}

void Animator::on_frame() { update(game_time().delta_time); }

void Animator::fields(FieldVisitor& v) {
    v("speed", speed);
    v("states", states);
    v("transitions", transitions);
    std::vector<std::string> declared = declarations();
    // The visitor works on text built for the visit, so a copy shows whether it wrote anything; a
    // plain read leaves the parameters untouched.
    const std::vector<std::string> before = declared;
    v("parameters", declared);
    if (declared != before) declare(declared);
    std::string now = state();
    v("state", now);
    // Writing back the current state does not restart it; a different name enters that state.
    if (now != state()) play(now);
    float time = state_time_;  // a read-out
    v("state_time", time);
    // Runs after declare, so newly declared parameters are visited in the same pass. Values are
    // passed by reference and can be written directly.
    for (Parameter& p : parameters_) {
        if (is_fixed_field(p.name)) continue;
        switch (p.kind) {
            case Kind::boolean:
            case Kind::trigger: v(p.name, p.flag); break;
            case Kind::real: v(p.name, p.real); break;
            case Kind::integer: v(p.name, p.integer); break;
        }
    }
    // The visitor may have changed states or transitions, so the table is brought up to date at
    // once instead of at the next update. This also enters the first state if none has been
    // entered.
    parse_table();
}

void Animator::methods(MethodTable<Animator>& m) {
    m.add("SetTrigger", &Animator::set_trigger);
    m.add("ResetTrigger", &Animator::reset_trigger);
    m.add("Play", &Animator::play);
}

}  // namespace furrow
