#pragma once
// Behaviours: components with an enabled flag and the engine's callbacks, in the frame order of
// the world (world.hpp). A behaviour schedules calls by name and runs timed sequences.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/sequence.hpp"

namespace furrow {

class Collider;
struct Collision;

/// The callbacks the engine skips for a behaviour whose class turned out to have none of its own.
enum class BehaviourCallback : std::uint8_t {
    physics_step,
    frame,
    after_frame,
    trigger_enter,
    trigger_stay,
    trigger_leave,
    collision_enter,
    collision_stay,
    collision_leave,
};

class Behaviour : public Component {
public:
    static const char* static_type_name() { return "Behaviour"; }

    bool enabled() const { return enabled_; }
    /// Changing the flag on an active object runs the enable or disable callback.
    void set_enabled(bool enabled);
    /// Enabled, and its object active in the scene.
    bool is_active_and_enabled() const;

    // Callbacks, called by the world. Those called every frame, step or contact do nothing here
    // but note that the class has none of its own, so that it is not called for it again.
    virtual void on_load() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_first_frame() {}
    virtual void on_frame();
    virtual void on_physics_step();
    virtual void on_after_frame();
    virtual void on_trigger_enter(Collider&);
    virtual void on_trigger_stay(Collider&);
    virtual void on_trigger_leave(Collider&);
    virtual void on_collision_enter(const Collision&);
    virtual void on_collision_stay(const Collision&);
    virtual void on_collision_leave(const Collision&);
    virtual void on_destroy() {}
    /// The app went to the background (true) or came back (false).
    virtual void on_application_pause(bool /*paused*/) {}

    // Calls by name, in scaled time.
    void invoke(std::string_view method, float delay);
    void invoke_repeating(std::string_view method, float delay, float rate);
    void cancel_invoke();
    void cancel_invoke(std::string_view method);
    bool is_invoking(std::string_view method) const;

    /// Takes over a sequence already started (it has run up to its first wait).
    void start_sequence(Sequence sequence);
    void stop_all_sequences();
    std::size_t running_sequences() const { return sequences_.size(); }

    /// False once the class turned out to have no such callback of its own.
    bool has_callback(BehaviourCallback c) const { return !(no_callback_ & bit(c)); }

    const std::string& name() const { return game_object().name(); }
    const std::string& tag() const { return game_object().tag(); }

protected:
    Behaviour() = default;

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool loaded_ = false;
    bool started_ = false;
    static std::uint16_t bit(BehaviourCallback c) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(c)); }
    void lacks(BehaviourCallback c) { no_callback_ |= bit(c); }

    bool enable_called_ = false;  // on_enable ran and on_disable has not yet
    std::uint16_t no_callback_ = 0;  // the callbacks the class lacks, by bit()
    int slot_ = -1;                  // index in the world's behaviour list, -1 when not listed
    std::vector<Sequence> sequences_;
};

}  // namespace furrow
