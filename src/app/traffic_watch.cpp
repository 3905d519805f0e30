/*
 * Measures, frame by frame, how traffic vehicles and walkers keep to their closed loops of
 * waypoints, and turns the measurements into faults or a table. TrafficWatch lists the movers once
 * when it is built, sample() adds one frame to their entries, and problems() and format_report()
 * only read the result. Entry k of `traffic_` belongs to entry k of `report_.vehicles`, and
 * likewise for the walkers, so the paired lists must keep the same order and length.
 * watch_traffic() runs the frames on the scene that is active, which enter_watched_scene() can
 * load and start beforehand.
 */
#include "app/traffic_watch.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "app/headless_game.hpp"
#include "app/object_query.hpp"
#include "core/preference_keys.hpp"
#include "episodes/people.hpp"
#include "episodes/time_script.hpp"
#include "episodes/traffic.hpp"
#include "platform/scene_builder.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// The y part of a unit up axis is the cosine of the tilt, so 0.99 allows about 8 degrees.
constexpr float kUpright = 0.99f;      // a vehicle's up axis at least this close to the world's
constexpr double kGapSlack = 1.0;      // seconds on top of the longest leg's time, twice over
constexpr float kHeldClock = 1000.0f;  // an episode's clock, set back every frame

// The distance on the ground from `p` to the closed polyline through `loop`.
float distance_to_loop(const Vec3& p, const std::vector<Vec3>& loop) {
    float best = 1e9f;
    const Vec2 q(p.x, p.z);
    for (std::size_t k = 0; k < loop.size(); ++k) {
        const Vec3& from = loop[k];
        // The remainder joins the last point to the first. A loop of one point becomes a leg of no
        // length.
        const Vec3& to = loop[(k + 1) % loop.size()];
        Vec2 a(from.x, from.z), ab = Vec2(to.x, to.z) - a;
        float len2 = glm::dot(ab, ab);
        // How far along the leg the nearest point lies, held between its ends. For a leg from
        // (0,0) to (10,0) and a point at (12,3), 120/100 is cut to 1, so the distance is taken to
        // (10,0) and is about 3.6. Two waypoints on the same spot give u = 0 and no division by
        // zero.
        float u = len2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(q - (a + ab * u)));
    }
    return best;
}

WatchedMover watched(const GameObject& object, const Transform& route, float speed, int i) {
    WatchedMover m;
    m.path = object_path(object);
    // Positions are copied once, so the route is the one at the start of the watch.
    for (const Transform* wp : route.children()) m.route.push_back(wp->position());
    m.speed = speed;
    m.last_i = i;
    float longest_leg = 0.0f;
    for (std::size_t k = 0; k < m.route.size(); ++k)
        longest_leg = std::max(longest_leg, glm::length(m.route[(k + 1) % m.route.size()] - m.route[k]));
    // A start off the route counts as a leg too.
    if (!m.route.empty())
        longest_leg = std::max(
            longest_leg,
            glm::length(m.route[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(m.route.size()) - 1))] -
                        object.transform().position()));
    // A longest leg of 30 units at 6 units a second allows 2 * 30 / 6 + 1 = 11 s. Without a
    // positive speed the allowance is 0, and any time without a waypoint is too long.
    m.allowed_gap = speed > 0.0f ? 2.0 * longest_leg / speed + kGapSlack : 0.0;
    return m;
}

// Counts a waypoint reached when the mover's target index moves on.
void step(WatchedMover& m, int i, const Vec3& position, float up, double dt) {
    // Added before the index is compared, so the frame that reaches a waypoint counts towards the
    // gap it closes.
    m.since_waypoint += dt;
    if (i != m.last_i) {
        ++m.waypoints_reached;
        // A falling index is taken as the wrap: with four waypoints, 3 to 0 is a lap.
        if (i < m.last_i) ++m.laps;
        m.last_i = i;
        m.longest_gap = std::max(m.longest_gap, m.since_waypoint);
        m.since_waypoint = 0.0;
    }
    m.farthest = std::max(m.farthest, distance_to_loop(position, m.route));
    m.lowest_up = std::min(m.lowest_up, up);
}

}  // namespace

TrafficWatch::TrafficWatch(World& world) : world_(world) {
    report_.scene = world.active_scene().name();
    // Needs `waypoints` set on every vehicle, and `WPSObj` on every walker below, since both are
    // dereferenced here.
    for (Traffic* t : world.find_all<Traffic>()) {
        traffic_.emplace_back(t);
        report_.vehicles.push_back(watched(t->game_object(), *t->waypoints, t->speed, t->i));
    }
    for (WPSManager* w : world.find_all<WPSManager>()) {
        walkers_.emplace_back(w);
        report_.walkers.push_back(watched(w->game_object(), w->WPSObj->transform(), kWalkSpeed, w->i));
    }
}

void TrafficWatch::sample(double dt) {
    if (!report_.ended.empty()) return;
    // Tested before any mover is looked at, so that those which went away with the old scene are
    // not marked as gone. The frame that changed the scene is not added to the time.
    if (world_.active_scene().name() != report_.scene) {
        report_.ended = world_.active_scene().name();
        return;
    }
    report_.seconds += dt;
    for (std::size_t k = 0; k < traffic_.size(); ++k) {
        Traffic* t = traffic_[k].get();
        WatchedMover& m = report_.vehicles[k];
        // A Ref gives null once its object is destroyed; a switched-off object counts as gone too.
        // The mark stays, even if the vehicle is active again later and is measured on.
        if (!t || !t->game_object().active_in_hierarchy()) {
            m.gone = true;
            continue;
        }
        step(m, t->i, t->transform().position(), t->transform().up().y, dt);
    }
    for (std::size_t k = 0; k < walkers_.size(); ++k) {
        WPSManager* w = walkers_[k].get();
        WatchedMover& m = report_.walkers[k];
        // Unlike a vehicle, a walker that has gone is never measured again.
        if (m.gone) continue;
        if (!w || !w->game_object().active_in_hierarchy()) {
            m.gone = true;
            continue;
        }
        // Walkers are not checked for tipping: a constant 1 leaves `lowest_up` where it started.
        step(m, w->i, w->transform().position(), 1.0f, dt);
    }
    // Starting b after a takes each pair once and never a vehicle with itself.
    for (std::size_t a = 0; a < traffic_.size(); ++a)
        for (std::size_t b = a + 1; b < traffic_.size(); ++b) {
            Traffic* ta = traffic_[a].get();
            Traffic* tb = traffic_[b].get();
            if (!ta || !tb) continue;
            // Measured between the two transforms' positions, height included, not between the
            // bodies' edges.
            float d = glm::length(ta->transform().position() - tb->transform().position());
            if (d < report_.closest) {
                report_.closest = d;
                report_.closest_pair = report_.vehicles[a].path + " and " + report_.vehicles[b].path;
            }
        }
}

std::vector<std::string> TrafficWatchReport::problems() const {
    std::vector<std::string> out;
    char line[512];
    if (!ended.empty()) {
        std::snprintf(line, sizeof line, "%s ended after %.1f s: %s loaded", scene.c_str(), seconds, ended.c_str());
        out.push_back(line);
    }
    if (stalled) {
        std::snprintf(line, sizeof line, "%s: the game's time stood still after %.1f s", scene.c_str(), seconds);
        out.push_back(line);
    }
    if (vehicles.empty()) out.push_back(scene + " has no traffic");
    for (const WatchedMover& m : vehicles) {
        // `longest_gap` grows only when a waypoint is reached, so the wait still running has to be
        // counted as well. A vehicle that stops for good after gaps of 8 s shows up only in
        // `since_waypoint`.
        double gap = std::max(m.longest_gap, m.since_waypoint);
        if (m.gone) out.push_back(m.path + " left the scene");
        if (gap > m.allowed_gap) {
            std::snprintf(line, sizeof line, "%s is stuck: %.1f s without a waypoint (a leg takes at most %.1f s)",
                          m.path.c_str(), gap, m.allowed_gap);
            out.push_back(line);
        }
        if (m.farthest > kTrafficLaneHalfWidth) {
            std::snprintf(line, sizeof line, "%s left its road: %.2f m from its route", m.path.c_str(), m.farthest);
            out.push_back(line);
        }
        if (m.lowest_up < kUpright) out.push_back(m.path + " tipped over");
    }
    // With fewer than two vehicles `closest` is still 1e9, so this stays quiet.
    if (closest < kTrafficPileUpDistance) {
        std::snprintf(line, sizeof line, "%s came %.2f m apart", closest_pair.c_str(), closest);
        out.push_back(line);
    }
    for (const WatchedMover& m : walkers) {
        if (m.gone) continue;  // it walked through a target volume, as it should
        double gap = std::max(m.longest_gap, m.since_waypoint);
        if (gap > m.allowed_gap) {
            std::snprintf(line, sizeof line, "%s is stuck: %.1f s without a waypoint", m.path.c_str(), gap);
            out.push_back(line);
        }
        if (m.farthest > kWalkerStray) {
            std::snprintf(line, sizeof line, "%s strayed %.2f m from its route", m.path.c_str(), m.farthest);
            out.push_back(line);
        }
    }
    return out;
}

std::string enter_watched_scene(HeadlessGame& game, const std::string& scene) {
    Preferences& prefs = game.world().prefs();
    prefs.clear();
    // "Episode" has 7 letters, so "Episode12" stores 12. The number goes in after the clear, which
    // would wipe it, and before the scene is entered, so that it is there while the scene starts.
    if (scene.starts_with("Episode") && scene.size() > 7) prefs.set_int(kCurrentEpisode, std::atoi(scene.c_str() + 7));
    if (std::string problem = game.enter_scene(scene); !problem.empty()) return problem;
    std::string why;
    // A scene without this button is no failure: `why` is dropped and the scene runs as it is.
    if (GameObject* start = query_object(game.world(), "Canvas/Briefing/Start", why))
        if (std::string problem = ui_click(*start); !problem.empty()) return "the briefing's Start: " + problem;
    game.frame();
    return "";
}

TrafficWatchReport watch_traffic(HeadlessGame& game, double seconds) {
    World& world = game.world();
    TrafficWatch watch(world);
    // Counts game time, so a low time scale makes the run take more frames.
    while (watch.report().seconds < seconds && watch.report().ended.empty()) {
        // At scale 0 the watched time would stop growing and the loop would never end.
        if (world.time().time_scale <= 0.0f) {
            TrafficWatchReport stalled = watch.report();
            stalled.stalled = true;
            return stalled;
        }
        // Looked up anew each frame, as a scene change could leave an older pointer dangling, and
        // set before the frame so that the clock moves one frame at most from the held value.
        if (TimeScript* clock = world.find_first<TimeScript>()) clock->time = kHeldClock;
        game.frame();
        watch.sample(world.time().delta_time);
    }
    return watch.report();
}

std::string format_report(const TrafficWatchReport& r) {
    std::string out;
    char line[512];
    // The headings share their widths with the rows: "%9.1f s" fills the 11 of a gap column and
    // "%7.2f m" the 9 of the last one.
    std::snprintf(line, sizeof line, "%s, %.0f s of game time:\n  %-44s %9s %5s %11s %11s %9s\n", r.scene.c_str(),
                  r.seconds, "mover", "waypoints", "laps", "longest gap", "allowed gap", "off route");
    out += line;
    auto row = [&](const WatchedMover& m, const char* kind) {
        std::snprintf(line, sizeof line, "  %-44s %9d %5d %9.1f s %9.1f s %7.2f m%s\n",
                      (std::string(kind) + " " + m.path).c_str(), m.waypoints_reached, m.laps,
                      std::max(m.longest_gap, m.since_waypoint), m.allowed_gap, m.farthest, m.gone ? "  (left)" : "");
        out += line;
    };
    for (const WatchedMover& m : r.vehicles) row(m, "vehicle");
    for (const WatchedMover& m : r.walkers) row(m, "walker");
    // A single vehicle has no pair, and the line would show the starting 1e9.
    if (r.vehicles.size() > 1) {
        std::snprintf(line, sizeof line, "  closest two vehicles: %.1f m (%s)\n", r.closest, r.closest_pair.c_str());
        out += line;
    }
    return out;
}

}  // namespace furrow
