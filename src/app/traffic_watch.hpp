#pragma once
// Watches a scene's traffic and walking people while it runs, and says what went wrong: a
// traffic vehicle that stops reaching its waypoints (stuck), drifts off its route (left its
// road), tips, or comes too close to another (a pile-up); a walker that stops reaching its
// waypoints or strays; the scene ending under them. The traffic soak (bench/traffic_soak) and
// the road episodes' test use it.

#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace furrow {

class HeadlessGame;
class World;
class Traffic;
class WPSManager;

/// How far from its route a vehicle may be: the middle of a 4 m lane to its edge.
inline constexpr float kTrafficLaneHalfWidth = 2.0f;
/// Closer than this, two traffic vehicles (about 2 m wide) are touching or as good as.
inline constexpr float kTrafficPileUpDistance = 3.0f;
/// How far from its route a walker may stray: the width of a pavement.
inline constexpr float kWalkerStray = 1.5f;

struct WatchedMover {
    std::string path;         // the object, from its scene root
    std::vector<Vec3> route;  // its waypoints' positions, in order
    float speed = 0.0f;       // units a second
    int waypoints_reached = 0;
    int laps = 0;                 // times it went from the last waypoint back to the first
    double since_waypoint = 0.0;  // seconds of game time
    double longest_gap = 0.0;     // the longest time between two waypoints (or to the first)
    double allowed_gap = 0.0;     // longer than this and it is stuck: the longest leg, twice, and a second
    float farthest = 0.0f;        // from its route, on the ground
    float lowest_up = 1.0f;       // the least its up axis pointed up
    bool gone = false;            // left the scene (a walker through a target volume)
    int last_i = 0;
};

struct TrafficWatchReport {
    std::string scene;
    double seconds = 0.0;  // game time watched
    std::vector<WatchedMover> vehicles, walkers;
    float closest = 1e9f;  // the closest two traffic vehicles came
    std::string closest_pair;
    std::string ended;     // the scene that replaced the watched one, if one did
    bool stalled = false;  // the game's time stood still, so nothing could move

    /// One line per fault; empty when the traffic and the people ran as they should.
    std::vector<std::string> problems() const;
};

class TrafficWatch {
public:
    /// Takes in every traffic vehicle and walker of the active scene.
    explicit TrafficWatch(World& world);

    /// Looks at everything after a frame of `dt` seconds of game time.
    void sample(double dt);
    const TrafficWatchReport& report() const { return report_; }

private:
    World& world_;
    std::vector<Ref<Traffic>> traffic_;
    std::vector<Ref<WPSManager>> walkers_;
    TrafficWatchReport report_;
};

/// Enters `scene` from a fresh store and gets it going: an episode with its number stored, as
/// the episode selection stores it, and its briefing's Start pressed. "" or what went wrong.
std::string enter_watched_scene(HeadlessGame& game, const std::string& scene);
/// Runs the active scene for `seconds` of game time, watching. An episode's clock is held, so
/// that the run is about the traffic and not the route; its vehicle stands where it spawned.
TrafficWatchReport watch_traffic(HeadlessGame& game, double seconds);

/// A table of the report, one line per vehicle and walker.
std::string format_report(const TrafficWatchReport& report);

}  // namespace furrow
