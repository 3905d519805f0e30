#pragma once
// The tween package: moves a scene object to or from a position over a time, eased, in scaled game
// time (a move stands still while the game is paused). A move is described by a table of literal
// keys, as the behaviours write it:
//
//   "position"    Vec3    the target (move_to) or the start (move_from); the object's own by default
//   "x", "y"      float   one coordinate of that position, the others left as they are
//   "islocal"     bool    coordinates in the parent's space (default false: world space)
//   "easeType"    string  "linear", "spring", "easeOutBounce" or "easeOutExpo" (the default)
//   "time"        float   seconds (default 1; 0 or less ends the move on its first frame)
//   "oncomplete"  string  an operation of the moved object's behaviours, called when the move ends
//
// An object runs one move at a time: a new one replaces the running one, whose completion call
// never comes. A move ends quietly when its object is destroyed. An unknown key or a value of the
// wrong kind is a logged error and is left out. Widgets move on screen too: the interface layout
// adds a widget's Transform to where its Rect puts it.

#include <string>
#include <variant>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"

namespace furrow {

/// One entry of a move's argument table: a literal key and its value.
struct TweenArg {
    using Value = std::variant<bool, float, Vec3, std::string>;
    std::string key;
    Value value;

    TweenArg(std::string k, bool v) : key(std::move(k)), value(v) {}
    TweenArg(std::string k, float v) : key(std::move(k)), value(v) {}
    TweenArg(std::string k, double v) : key(std::move(k)), value(static_cast<float>(v)) {}
    TweenArg(std::string k, int v) : key(std::move(k)), value(static_cast<float>(v)) {}
    TweenArg(std::string k, const Vec3& v) : key(std::move(k)), value(v) {}
    TweenArg(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
    TweenArg(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
};
using TweenArgs = std::vector<TweenArg>;

enum class Ease { linear, spring, ease_out_bounce, ease_out_expo };

/// The share of the way covered at `t` (0..1) of the move's time: 0 at 0 and 1 at 1; a spring
/// overshoots and a bounce stays within.
float ease_value(Ease ease, float t);

/// The running move of one object; added to the object by the first move and reused after.
class Tween : public Behaviour {
    FURROW_TYPE(Tween)

public:
    bool running() const { return running_; }
    const Vec3& from() const { return from_; }
    const Vec3& to() const { return to_; }
    bool is_local() const { return local_; }
    float duration() const { return duration_; }
    Ease ease() const { return ease_; }

    void on_frame() override;
    /// The move's state, for dumps and scripts: running, from, to, islocal, easeType, time,
    /// elapsed, oncomplete.
    void fields(FieldVisitor& v) override;

private:
    friend void start_move(GameObject& object, const TweenArgs& args, bool from);
    void place(const Vec3& p);
    Vec3 current() const;

    bool running_ = false;
    Vec3 from_{0.0f};
    Vec3 to_{0.0f};
    bool local_ = false;
    Ease ease_ = Ease::ease_out_expo;
    std::string ease_name_ = "easeOutExpo";
    float duration_ = 1.0f;
    double elapsed_ = 0.0;
    std::string oncomplete_;
};

/// Starts a move (replacing the object's running one): with `from` false it goes from where the
/// object is to the table's position; with `from` true the object jumps to the table's position
/// and goes back to where it was.
void start_move(GameObject& object, const TweenArgs& args, bool from);

namespace tween {

/// Moves the object from where it is to the table's position.
inline void move_to(GameObject& object, const TweenArgs& args) { start_move(object, args, false); }
/// Puts the object at the table's position and moves it back to where it was.
inline void move_from(GameObject& object, const TweenArgs& args) { start_move(object, args, true); }

}  // namespace tween

}  // namespace furrow
