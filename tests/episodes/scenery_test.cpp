// Scenery: the gentle drift with its phases drawn per axis and its step in the square of the
// frame time, and one set-up shown out of several per load.

#include <cmath>
#include <set>
#include <string>

#include "episodes/scenery.hpp"
#include "garage_fixture.hpp"

namespace furrow {
namespace {

// Exercises a drifting component and a one-of-many switcher in a world built by hand. The drift
// tests let one frame pass before reading the phases, because they are drawn there. The switcher
// tests need no frame, since showing the holder makes the pick at once. Where a test loops over
// seeds, it seeds before adding the component, so each pass draws from a known state.
class SceneryTest : public GarageFixture {};

TEST_F(SceneryTest, DrawsEachPhaseWithinItsAmplitude) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        w.random().seed(seed);
        auto* drift = w.create("Balloon")->add_component<RandomPosition>();
        frames(1);
        EXPECT_GE(drift->rangeX, 0.0f);
        EXPECT_LE(drift->rangeX, 1.0f);
        EXPECT_GE(drift->rangeY, 0.0f);
        EXPECT_LE(drift->rangeY, 2.0f);
        EXPECT_GE(drift->rangeZ, 0.0f);
        EXPECT_LE(drift->rangeZ, 3.0f);
    }
}

TEST_F(SceneryTest, EachFramesStepIsTheSineTimesTheAmplitudeTimesTheFrameTimeSquared) {
    GameObject* o = w.create("Flag");
    o->transform().set_position({5, 6, 7});
    auto* drift = o->add_component<RandomPosition>();
    frames(1);  // phases drawn
    // The second frame time is three times the first, so the largest step per unit of amplitude
    // must grow ninefold, from about 0.00028 to 0.0025. A step linear in the frame time would grow
    // only threefold.
    for (float dt : {1.0f / 60.0f, 1.0f / 20.0f}) {
        Vec3 from = o->transform().position();
        w.frame(dt);
        // Read after the frame, because the step uses the time that frame has advanced to.
        float t = static_cast<float>(w.time().time);
        Vec3 expected = from + Vec3(std::sin(t + drift->rangeX) * drift->x, std::sin(t + drift->rangeY) * drift->y,
                                    std::sin(t + drift->rangeZ) * drift->z) *
                                   (dt * dt);
        Vec3 p = o->transform().position();
        EXPECT_NEAR(p.x, expected.x, 1e-5f);
        EXPECT_NEAR(p.y, expected.y, 1e-5f);
        EXPECT_NEAR(p.z, expected.z, 1e-5f);
    }
}

TEST_F(SceneryTest, AnAxisWithAmplitudeZeroNeverMoves) {
    GameObject* o = w.create("Sign");
    o->transform().set_position({1, 2, 3});
    auto* drift = o->add_component<RandomPosition>();
    drift->y = 0.0f;
    frames(600);
    EXPECT_EQ(o->transform().position().y, 2.0f);
    EXPECT_NE(o->transform().position().x, 1.0f);  // the others do drift
    EXPECT_NE(o->transform().position().z, 3.0f);
}

/// A switcher with `n` hidden candidates, added to the scene (its load callback draws).
RendomController& switcher(World& w, int n) {
    GameObject* holder = w.create("Setups");
    // Hidden while the list is filled, or the draw would run before the candidates are in it.
    holder->set_active(false);
    auto* c = holder->add_component<RendomController>();
    for (int k = 0; k < n; ++k) {
        GameObject* setup = w.create("Setup" + std::to_string(k));
        // Starts hidden, so a candidate found active later was shown by the controller.
        setup->set_active(false);
        c->randCollections.emplace_back(&setup->transform());
    }
    holder->set_active(true);
    return *c;
}

TEST_F(SceneryTest, WithOneCandidateItIsAlwaysShown) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        w.random().seed(seed);
        RendomController& c = switcher(w, 1);
        EXPECT_TRUE(c.randCollections[0]->game_object().active_self());
    }
}

TEST_F(SceneryTest, ShowsExactlyOneOfSeveralAndEachComesUp) {
    std::set<int> picked;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        w.random().seed(seed);
        // Each pass leaves its objects in the world under the same names, so the candidates are
        // reached through the returned controller, not looked up by name.
        RendomController& c = switcher(w, 3);
        int shown_count = 0;
        for (int k = 0; k < 3; ++k)
            if (c.randCollections[static_cast<std::size_t>(k)]->game_object().active_self())
                ++shown_count, picked.insert(k);
        EXPECT_EQ(shown_count, 1);
    }
    EXPECT_EQ(picked.size(), 3u);
}

TEST_F(SceneryTest, WithoutCandidatesItSaysSoAndShowsNothing) {
    switcher(w, 0);
    EXPECT_TRUE(log_contains("RendomController has no candidates"));
}

}  // namespace
}  // namespace furrow
