#pragma once
// Device input as behaviours read it: keys by SDL name ("Escape" is the back key), named axes
// ("Horizontal", "Vertical" and the virtual joystick's), and device tilt. Changes arrive between
// frames and take effect at the start of the next frame, so "went down this frame" is exact.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.hpp"

namespace furrow {

class Input {
public:
    /// Queues a key change for the next frame.
    void key_event(std::string_view key, bool down);
    /// Sets an axis value (takes effect at once; axes are levels, not edges).
    void set_axis(std::string_view axis, float value);
    void set_tilt(const Vec3& acceleration) { tilt_ = acceleration; }

    bool key(std::string_view key) const;
    bool key_down(std::string_view key) const;
    bool key_up(std::string_view key) const;
    float axis(std::string_view axis) const;
    const Vec3& tilt() const { return tilt_; }

    /// Applies queued key changes; called by the world at the start of each frame.
    void begin_frame(std::uint64_t frame);

private:
    struct KeyState {
        bool held = false;
        std::uint64_t down_frame = 0;
        std::uint64_t up_frame = 0;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, KeyState, Hash, std::equal_to<>> keys_;
    std::unordered_map<std::string, float, Hash, std::equal_to<>> axes_;
    std::vector<std::pair<std::string, bool>> queued_;
    std::uint64_t frame_ = 0;
    Vec3 tilt_{0.0f, -1.0f, 0.0f};
};

}  // namespace furrow
