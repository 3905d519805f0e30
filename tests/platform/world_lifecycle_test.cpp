// The life of a behaviour: load, enable, first frame, frame callbacks, disable and destroy, when
// each runs and in which order within a frame; destruction at the end of the frame; physics steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// One list shared by the probes, the render hooks and the tests, so entries from different objects
// stand in the order they happened. It lives as long as the process, which is why SetUp empties it
// before each test.
std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

// Records every callback as "LABEL:callback" (the label defaults to the object's name). Tests
// hang extra work on the hooks.
class LifeProbe : public Behaviour {
    FURROW_TYPE(LifeProbe)

public:
    // Needed where the object's name is not enough, as with two probes on one object, whose
    // entries could not be told apart otherwise.
    std::string label;
    // Each hook runs after its callback has been recorded, so whatever the hook sets off lands in
    // the trace behind that entry.
    std::function<void(LifeProbe&)> on_frame_hook, on_physics_hook, on_first_frame_hook;
    // Both are raised before the hook runs, so a hook that asks for frames == 1 is acting in the
    // first frame call.
    int frames = 0, physics_steps = 0;
    std::vector<float> physics_deltas;
    // Starts below zero so that a probe that got no frame call cannot pass for one that saw the
    // delta of 0 a paused world gives.
    float last_frame_delta = -1.0f;
    int sequence_ticks = 0;

    void on_load() override { record("load"); }
    void on_enable() override { record("enable"); }
    void on_first_frame() override {
        record("first_frame");
        if (on_first_frame_hook) on_first_frame_hook(*this);
    }
    void on_physics_step() override {
        ++physics_steps;
        physics_deltas.push_back(game_time().delta_time);
        // The key is read inside the step itself, so the entry shows whether input had already
        // reached the world when physics ran.
        record(world().input().key_down("Space") ? "physics (Space down)" : "physics");
        if (on_physics_hook) on_physics_hook(*this);
    }
    void on_frame() override {
        ++frames;
        last_frame_delta = game_time().delta_time;
        record("frame");
        if (on_frame_hook) on_frame_hook(*this);
    }
    void on_after_frame() override { record("after_frame"); }
    void on_disable() override { record("disable"); }
    void on_destroy() override { record("destroy"); }
    void Invoked() { record("invoke"); }

    // Records only when resumed, so the entry marks the point in the frame at which waiting
    // sequences continue, not the point at which this one was started.
    Sequence next_frame_then_record() {
        co_await next_frame();
        record("sequence");
    }
    // Has no end of its own and counts before it waits: one tick on starting, then one for each
    // time it is resumed. It stops only when something outside stops it.
    Sequence count_frames() {
        for (;;) {
            ++sequence_ticks;
            co_await next_frame();
        }
    }

    void fields(FieldVisitor& v) override { v("label", label); }
    // Binds the string to the member function, which is what lets a test call invoke("Invoked",
    // ...) by name.
    static void methods(MethodTable<LifeProbe>& m) { m.add("Invoked", &LifeProbe::Invoked); }

    std::string who() const { return label.empty() ? name() : label; }

private:
    void record(const std::string& what) { trace().push_back(who() + ":" + what); }
};

using Trace = std::vector<std::string>;

// Gives each test a fresh World, built as a member before SetUp runs. The trace, the log and the
// type registry are shared by the whole process, so SetUp brings the first two back to empty and
// registers the probe type before a test can load a scene.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        log_clear();
        trace().clear();
        // Runs once per test, so in a process with several tests the same type is added to the one
        // registry repeatedly.
        TypeRegistry::instance().add<LifeProbe>();
    }
    // An error logged at any time in the test body fails the test, even if its own expectations
    // hold. This runs before the world member is destroyed, so what is logged during that
    // destruction is not looked at.
    void TearDown() override {
        for (const LogLine& l : log_lines()) EXPECT_NE(l.level, LogLevel::error) << l.text;
    }

    // The active flag is set before the probe is added. With active = false the probe therefore
    // has no callback at all yet, while on an active object load and enable are recorded before
    // this returns.
    LifeProbe* probe_on(const std::string& name, Transform* parent = nullptr, bool active = true) {
        GameObject* o = world.create(name, parent);
        o->set_active(active);
        return o->add_component<LifeProbe>();
    }
    // The object is kept inactive until the probe is switched off. Added to an active object, the
    // probe would be enabled at once and leave an "enable" in the trace; this way activation gives
    // it "load" alone.
    LifeProbe* disabled_probe_on(const std::string& name) {
        GameObject* o = world.create(name);
        o->set_active(false);
        auto* p = o->add_component<LifeProbe>();
        p->set_enabled(false);
        o->set_active(true);
        return p;
    }
    // The entries of one label, without the label (and without physics steps unless asked).
    static Trace of(const std::string& label, bool with_physics = false) {
        Trace out;
        // The colon belongs to the prefix, so asking for "P1" does not pick up "P10:frame". The
        // ":physics" test drops both forms of the physics entry, with and without the Space note.
        for (const std::string& t : trace())
            if (t.rfind(label + ":", 0) == 0 && (with_physics || t.find(":physics") == std::string::npos))
                out.push_back(t.substr(label.size() + 1));
        return out;
    }
    static Trace with_steps(const std::string& label) { return of(label, true); }
    // The default frame of 1/60 s is shorter than the 0.02 s physics step, so some of these frames
    // have no step in them.
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }

    // The fixture assets hold the "LifeOrder" scene that the frame order test loads.
    World world{FURROW_TEST_FIXTURES "/assets"};
};

TEST_F(LifecycleTest, LoadAndEnableOnlyForActiveObjectsThenFirstFrameBeforeFrame) {
    probe_on("Awake");
    probe_on("Asleep", nullptr, false);
    GameObject* parent = world.create("Parent");
    parent->set_active(false);
    probe_on("UnderAsleep", &parent->transform());
    // No frame has run yet: load and enable happen inside add_component. "UnderAsleep" is active
    // itself and is held back by its parent alone.
    EXPECT_EQ(of("Awake"), (Trace{"load", "enable"}));
    EXPECT_TRUE(of("Asleep").empty());
    EXPECT_TRUE(of("UnderAsleep").empty());

    world.frame(0.01f);  // too short for a physics step
    EXPECT_EQ(of("Awake"), (Trace{"load", "enable", "first_frame", "frame", "after_frame"}));
    EXPECT_TRUE(of("Asleep").empty());

    // First activation loads them, at once; their first frame comes before their first frame call.
    world.find_path("Asleep", true)->set_active(true);
    parent->set_active(true);
    EXPECT_EQ(of("Asleep"), (Trace{"load", "enable"}));
    EXPECT_EQ(of("UnderAsleep"), (Trace{"load", "enable"}));
    // Together with the 0.01 s of the frame before, this makes up a full physics step; of() leaves
    // the physics entries out, so the lists show the frame callbacks alone.
    world.frame(0.01f);
    EXPECT_EQ(of("Asleep"), (Trace{"load", "enable", "first_frame", "frame", "after_frame"}));
    EXPECT_EQ(of("UnderAsleep"), (Trace{"load", "enable", "first_frame", "frame", "after_frame"}));
}

TEST_F(LifecycleTest, EachBehaviourOfAnObjectLoadsThenEnablesInOrder) {
    GameObject* o = world.create("Pair");
    // Inactive while the probes are added, so that both labels are in place before the first
    // callback is recorded.
    o->set_active(false);
    o->add_component<LifeProbe>()->label = "First";
    o->add_component<LifeProbe>()->label = "Second";
    o->set_active(true);
    // The pairs are not split into a load round and an enable round: when First is enabled, Second
    // has not been loaded yet.
    EXPECT_EQ(trace(), (Trace{"First:load", "First:enable", "Second:load", "Second:enable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourLoadsButWaitsForEnableForEverythingElse) {
    LifeProbe* p = disabled_probe_on("Quiet");
    // Three frames of one physics step each, so a disabled behaviour that still got steps would
    // show here.
    frames(3, 0.02f);
    EXPECT_EQ(with_steps("Quiet"), (Trace{"load"}));

    p->set_enabled(true);
    EXPECT_EQ(with_steps("Quiet"), (Trace{"load", "enable"}));
    world.frame(0.02f);  // one physics step: the first frame comes before it
    EXPECT_EQ(with_steps("Quiet"), (Trace{"load", "enable", "first_frame", "physics", "frame", "after_frame"}));
}

TEST_F(LifecycleTest, FirstFrameComesBeforeFirstPhysicsStep) {
    probe_on("Early");
    world.frame(0.05f);  // two steps
    EXPECT_EQ(with_steps("Early"), (Trace{"load", "enable", "first_frame", "physics", "physics", "frame", "after_frame"}));
}

TEST_F(LifecycleTest, EnabledDuringFrameStartsOnTheNextPass) {
    LifeProbe* later = disabled_probe_on("Later");
    LifeProbe* trigger = probe_on("Trigger");
    trigger->on_frame_hook = [&](LifeProbe&) { later->set_enabled(true); };
    world.frame(0.01f);
    // The after_frame of the same frame is missing too: a behaviour that has not had its first
    // frame is left out of the later passes as well.
    EXPECT_EQ(with_steps("Later"), (Trace{"load", "enable"})) << "no frame call before its first frame";
    world.frame(0.01f);  // with the first frame's 0.01 s, one step
    EXPECT_EQ(with_steps("Later"), (Trace{"load", "enable", "first_frame", "physics", "frame", "after_frame"}));
}

TEST_F(LifecycleTest, EnabledDuringPhysicsStepGetsFirstFrameBeforeItsNextStep) {
    LifeProbe* later = disabled_probe_on("Later");
    LifeProbe* trigger = probe_on("Trigger");
    // Enabled in step one of two, Later gets its first frame between the steps and then takes part
    // in step two. Pending first frames are therefore run before each step, not once at the start
    // of the frame, and Later ends with one physics entry.
    trigger->on_physics_hook = [&](LifeProbe& self) {
        if (self.physics_steps == 1) later->set_enabled(true);
    };
    world.frame(0.05f);  // two steps
    EXPECT_EQ(with_steps("Later"), (Trace{"load", "enable", "first_frame", "physics", "frame", "after_frame"}));
}

TEST_F(LifecycleTest, AddedDuringIterationRunsFromTheNextPass) {
    GameObject* host = world.create("Added");
    LifeProbe* adder = probe_on("Adder");
    adder->on_frame_hook = [&](LifeProbe& self) {
        // Without this guard every further frame would add another probe to "Added" and create
        // another "Fresh".
        if (self.frames != 1) return;
        host->add_component<LifeProbe>();
        world.create("Fresh")->add_component<LifeProbe>();
    };
    world.frame(0.01f);
    EXPECT_EQ(of("Added"), (Trace{"load", "enable"}));
    EXPECT_EQ(of("Fresh"), (Trace{"load", "enable"}));
    world.frame(0.01f);
    EXPECT_EQ(of("Added"), (Trace{"load", "enable", "first_frame", "frame", "after_frame"}));
    EXPECT_EQ(of("Fresh"), (Trace{"load", "enable", "first_frame", "frame", "after_frame"}));
}

TEST_F(LifecycleTest, DeactivateAndDisableRunDisableAndComeBackWithoutReload) {
    GameObject* parent = world.create("Parent");
    LifeProbe* p = probe_on("Child", &parent->transform());
    world.frame(0.01f);
    trace().clear();

    parent->set_active(false);
    EXPECT_EQ(of("Child"), (Trace{"disable"}));
    world.frame(0.01f);
    // Switching off and on again below an inactive parent leaves no entries, so the parent's
    // return gives a single enable.
    p->set_enabled(false);  // the object is inactive: nothing to call
    p->set_enabled(true);
    parent->set_active(true);
    EXPECT_EQ(of("Child"), (Trace{"disable", "enable"}));
    world.frame(0.01f);
    EXPECT_EQ(of("Child"), (Trace{"disable", "enable", "frame", "after_frame"})) << "no second load or first frame";

    // The same round trip with the behaviour's own switch in place of the parent's: again one
    // disable, one enable, and no second load or first frame.
    trace().clear();
    p->set_enabled(false);
    world.frame(0.01f);
    p->set_enabled(true);
    world.frame(0.01f);
    EXPECT_EQ(of("Child"), (Trace{"disable", "enable", "frame", "after_frame"}));
    EXPECT_TRUE(p->is_active_and_enabled());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    GameObject* shed = world.create("Shed");
    shed->set_active(false);
    LifeProbe* tool = probe_on("Tool");
    world.frame(0.01f);
    trace().clear();
    // Moving an object calls disable during set_parent itself, without waiting for a frame, just
    // as set_active would.
    tool->transform().set_parent(&shed->transform());
    EXPECT_FALSE(tool->game_object().active_in_hierarchy());
    EXPECT_EQ(of("Tool"), (Trace{"disable"}));
    tool->transform().set_parent(nullptr);
    EXPECT_EQ(of("Tool"), (Trace{"disable", "enable"}));

    // Never active before: moving out of the inactive parent is its first activation.
    LifeProbe* spare = probe_on("Spare", &shed->transform());
    EXPECT_TRUE(of("Spare").empty());
    spare->transform().set_parent(nullptr);
    EXPECT_EQ(of("Spare"), (Trace{"load", "enable"}));
}

TEST_F(LifecycleTest, DestroyCallsDisableAndDestroyOnlyForLoadedBehaviours) {
    probe_on("Running");
    probe_on("NeverActive", nullptr, false);
    LifeProbe* sleeping = probe_on("WentToSleep");
    // Its disable is recorded here and cleared with the trace below, so the destruction later adds
    // nothing but "destroy": disable is not repeated for a behaviour that is already off.
    sleeping->game_object().set_active(false);
    world.frame(0.01f);
    trace().clear();

    for (const char* name : {"Running", "NeverActive", "WentToSleep"}) world.destroy(world.find_path(name, true));
    world.frame(0.01f);
    EXPECT_EQ(of("Running"), (Trace{"frame", "after_frame", "disable", "destroy"}));
    EXPECT_TRUE(of("NeverActive").empty()) << "never loaded, so never destroyed as such";
    EXPECT_EQ(of("WentToSleep"), (Trace{"destroy"}));
    EXPECT_EQ(world.find_path("NeverActive", true), nullptr);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
    LifeProbe* victim = probe_on("Victim");
    LifeProbe* killer = probe_on("Killer");
    // The Ref turns empty when the object goes, so it can be tested afterwards; the plain victim
    // pointer must not be used once the second frame has ended.
    Ref<GameObject> victim_ref(&victim->game_object());
    bool found_after_destroy = false;
    killer->on_frame_hook = [&](LifeProbe& self) {
        // The first frame gets the first_frame callbacks out of the way, so the trace of the
        // second holds nothing but the regular callbacks and the destruction.
        if (self.frames != 2) return;
        world.destroy(victim_ref.get());
        found_after_destroy = world.find("Victim") != nullptr;
    };
    std::vector<std::string> seen_by_render;
    // Looks the object up from within the render hook, which runs after the after_frame callbacks
    // and before the queued destruction.
    world.set_render_hook([&] { seen_by_render.push_back(world.find("Victim") ? "found" : "gone"); });
    world.frame(0.01f);
    trace().clear();
    world.frame(0.01f);
    EXPECT_TRUE(found_after_destroy);
    EXPECT_EQ(seen_by_render.back(), "found");
    // Its own callbacks of that frame still ran, then it went.
    EXPECT_EQ(of("Victim"), (Trace{"frame", "after_frame", "disable", "destroy"}));
    EXPECT_FALSE(victim_ref);
    EXPECT_EQ(world.find("Victim"), nullptr);
    world.frame(0.01f);
    EXPECT_EQ(seen_by_render.back(), "gone");
}

struct DelayCase {
    float dt;
    float time_scale;
    float delay;
    int frames;  // the frame at whose end the object goes; 0: never
};
// Lets gtest print a failing case in words instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const DelayCase& c) {
    return os << c.dt << " s a frame, scale " << c.time_scale << ", delay " << c.delay;
}

// The delay counts scaled time: at scale 0.5 a 1/60 s frame is worth 1/120 s, so 1 s takes 120
// frames, and at scale 0 it does not run down. The exact frame is expected, so rounding in the
// adding up must not shift it by one.
const DelayCase kDelays[] = {{1.0f / 60, 1, 1, 60},   {1.0f / 60, 0.5f, 1, 120}, {1.0f / 60, 2, 1, 30},
                             {1.0f / 60, 1, 0.5f, 30}, {0.02f, 1, 2, 100},         {1.0f / 60, 0, 1, 0}};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class DelayedDestroyTest : public LifecycleTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestroyTest, GoesAfterDelayInScaledTime) {
    const DelayCase& c = GetParam();
    world.time().time_scale = c.time_scale;
    Ref<GameObject> doomed(world.create("Doomed"));
    world.destroy(doomed.get(), c.delay);
    // Stops one frame short of the expected one, so the loop proves the object is not gone early.
    // For "never" it runs 600 frames, 10 s of unscaled time against a delay of 1 s.
    int limit = c.frames ? c.frames - 1 : 600;
    for (int i = 0; i < limit; ++i) {
        world.frame(c.dt);
        ASSERT_TRUE(doomed) << "gone after frame " << i + 1;
    }
    if (c.frames) {
        world.frame(c.dt);
        EXPECT_FALSE(doomed) << "still there after frame " << c.frames;
    }
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, DelayedDestroyTest, ::testing::ValuesIn(kDelays));

TEST_F(LifecycleTest, DestroyingParentTakesChildren) {
    LifeProbe* root = probe_on("Root");
    LifeProbe* child = probe_on("Child", &root->transform());
    LifeProbe* grandchild = probe_on("Grandchild", &child->transform());
    Ref<GameObject> child_ref(&child->game_object()), grandchild_ref(&grandchild->game_object());
    Ref<LifeProbe> grandchild_probe(grandchild);
    std::size_t behaviours = world.behaviour_count();
    world.destroy(&root->game_object());
    world.frame(0.01f);
    EXPECT_FALSE(child_ref);
    EXPECT_FALSE(grandchild_ref);
    EXPECT_FALSE(grandchild_probe);
    EXPECT_EQ(world.behaviour_count(), behaviours - 3);
    for (const char* name : {"Root", "Child", "Grandchild"}) {
        Trace t = of(name);
        // Guards the next line: with fewer than two entries the unsigned t.size() - 2 would wrap
        // around.
        ASSERT_GE(t.size(), 2u) << name;
        EXPECT_EQ(t[t.size() - 2], "disable") << name;
        EXPECT_EQ(t.back(), "destroy") << name;
    }
}

TEST_F(LifecycleTest, DeactivatingParentStopsSequencesOfChildren) {
    GameObject* parent = world.create("Parent");
    LifeProbe* child = probe_on("Child", &parent->transform());
    child->start_sequence(child->count_frames());
    frames(3);
    // The three frames give ticks two to four.
    EXPECT_EQ(child->sequence_ticks, 4);  // once when started, then once a frame
    parent->set_active(false);
    EXPECT_EQ(child->running_sequences(), 0u);
    frames(3);
    parent->set_active(true);
    frames(3);
    EXPECT_EQ(child->sequence_ticks, 4) << "a stopped sequence does not come back";

    // Disabling the behaviour alone leaves its sequences running.
    child->start_sequence(child->count_frames());
    child->set_enabled(false);
    frames(2);
    // Four from before, one on starting the new sequence, and two for the frames run with the
    // behaviour disabled.
    EXPECT_EQ(child->sequence_ticks, 7);
}

TEST_F(LifecycleTest, FrameRunsInItsFixedOrder) {
    LifeProbe* r = probe_on("Recorder");
    r->label = "R";
    probe_on("Doomed");
    world.frame(0.02f);  // one step, nothing left over
    trace().clear();

    world.input().key_event("Space", true);
    // A delay of zero still does not call at once: the entry comes in the next frame, after the
    // frame callbacks and before the sequences.
    r->invoke("Invoked", 0.0f);
    r->start_sequence(r->next_frame_then_record());
    world.destroy(world.find("Doomed"));
    // This only asks for the scene. The switch comes at the end of the frame, behind the
    // destruction queue, and takes Recorder with it, so r must not be used after that frame.
    world.load_scene("LifeOrder");
    world.set_render_hook([] { trace().push_back("render"); });
    // 0.045 s holds two steps of 0.02 s with 0.005 s left over. The new scene's probe is loaded
    // and enabled within this frame, but its first frame has to wait for the next.
    world.frame(0.045f);  // two steps

    EXPECT_EQ(trace(), (Trace{
                           "R:physics (Space down)", "Doomed:physics (Space down)",  // input is in before physics
                           "R:physics (Space down)", "Doomed:physics (Space down)",
                           "R:frame", "Doomed:frame",
                           "R:invoke", "R:sequence",
                           "R:after_frame", "Doomed:after_frame",
                           "render",
                           "Doomed:disable", "Doomed:destroy",  // the destruction queue
                           "R:disable", "R:destroy",            // then the scene load
                           "N:load", "N:enable",
                       }));
    EXPECT_EQ(world.active_scene().name(), "LifeOrder");
}

// A pass over the behaviours sees what the callbacks before it changed: across many behaviours
// (the world keeps them in words of 64), one switched off, deactivated or destroyed by an earlier
// one is not called, one switched on again is. A class with no frame callbacks of its own goes
// through the passes without them.
class Quiet : public Behaviour {
    FURROW_TYPE(Quiet)

public:
    void on_first_frame() override { trace().push_back(name() + ":first_frame"); }
};

TEST_F(LifecycleTest, APassSeesWhatTheCallbacksBeforeItChanged) {
    TypeRegistry::instance().add<Quiet>();
    std::vector<LifeProbe*> probes;
    // The 150 probes and 22 Quiet objects (one at every seventh index) make 172 behaviours, more
    // than two words of 64 hold, so the passes have to cross word borders.
    for (int i = 0; i < 150; ++i) {
        if (i % 7 == 0) world.create("Quiet" + std::to_string(i))->add_component<Quiet>();
        probes.push_back(probe_on("P" + std::to_string(i)));
    }
    // Switched off before any frame, so it is loaded but has not had its first frame. Probe 90,
    // switched off after two frames, has; that difference decides which of them is called in the
    // same pass when both come back.
    probes[5]->set_enabled(false);
    frames(2, 0.02f);
    EXPECT_EQ(of("Quiet0"), (Trace{"first_frame"}));
    EXPECT_EQ(with_steps("P149"),
              (Trace{"load", "enable", "first_frame", "physics", "frame", "after_frame", "physics", "frame", "after_frame"}));

    probes[90]->set_enabled(false);
    // Runs at the second probe's turn: probe 0 has been called already, and the others changed
    // here are still ahead in the pass.
    probes[1]->on_frame_hook = [&](LifeProbe&) {
        probes[0]->set_enabled(false);  // its turn is over
        probes[5]->set_enabled(true);   // never started: its first frame comes first, next pass
        probes[70]->set_enabled(false);
        probes[90]->set_enabled(true);  // started before: called at its turn
        probes[100]->game_object().set_active(false);
        // Unlike destroy(), this removes the object in the middle of the pass, and probes[140]
        // points at nothing usable from here on.
        world.destroy_now(&probes[140]->game_object());
    };
    trace().clear();
    world.frame(0.01f);  // no physics step
    Trace framed, expected;
    // The colon keeps "first_frame" and "after_frame" out. The six characters of ":frame" are cut
    // off, so "P12:frame" becomes "P12".
    for (const std::string& t : trace())
        if (t.ends_with(":frame")) framed.push_back(t.substr(0, t.size() - 6));
    // Probe 0 stays in the list because it was called before it was switched off, and so does 90.
    // The comparison covers the order as well as the names.
    for (int i = 0; i < 150; ++i)
        if (i != 5 && i != 70 && i != 100 && i != 140) expected.push_back("P" + std::to_string(i));
    EXPECT_EQ(framed, expected);
    EXPECT_EQ(of("P0"), (Trace{"frame", "disable"}));
    EXPECT_EQ(of("P5"), (Trace{"enable"}));
    EXPECT_EQ(of("P70"), (Trace{"disable"}));
    EXPECT_EQ(of("P90"), (Trace{"enable", "frame", "after_frame"}));
    EXPECT_EQ(of("P100"), (Trace{"disable"}));
    EXPECT_EQ(of("P140"), (Trace{"disable", "destroy"}));

    // The hook has to go before the next frame, or it would run again and reach for the destroyed
    // probe 140.
    probes[1]->on_frame_hook = nullptr;
    trace().clear();
    world.frame(0.01f);
    EXPECT_EQ(of("P5"), (Trace{"first_frame", "frame", "after_frame"}));
    EXPECT_TRUE(of("P0").empty());
}

// What a behaviour found below an object stands until the object's changed_below() moves: a
// change marks the object it happens at and that object's parents, and nothing beside them.
TEST_F(LifecycleTest, AChangeMarksItsObjectAndItsParentsOnly) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject& a1, GameObject& other)> change;
        // True where Other gains a child, which makes it a parent of the change too.
        bool marks_other;
    };
    const Case cases[] = {
        {"a child created", [](World& w, GameObject& a1, GameObject&) { w.create("New", &a1.transform()); }, false},
        {"a component added", [](World&, GameObject& a1, GameObject&) { a1.add_component<LifeProbe>(); }, false},
        {"a component destroyed",
         [](World& w, GameObject& a1, GameObject&) { w.destroy_now(a1.get_component<LifeProbe>()); }, false},
        {"deactivated", [](World&, GameObject& a1, GameObject&) { a1.set_active(false); }, false},
        {"destroyed", [](World& w, GameObject& a1, GameObject&) { w.destroy_now(&a1); }, false},
        {"moved away", [](World&, GameObject& a1, GameObject& other) { a1.transform().set_parent(&other.transform()); },
         true},
    };
    for (const Case& c : cases) {
        // A new tree for each case, since a change may destroy or move its parts: Root holds A and
        // B, A holds A1, and Other stands apart.
        GameObject* root = world.create("Root");
        GameObject* a = world.create("A", &root->transform());
        GameObject* a1 = world.create("A1", &a->transform());
        a1->add_component<LifeProbe>();
        GameObject* b = world.create("B", &root->transform());
        GameObject* other = world.create("Other");
        // Read after the tree is complete, because building it moves the marks too. Below they are
        // compared for being different, not for how far they moved.
        const std::uint64_t root_at = root->changed_below(), a_at = a->changed_below(), b_at = b->changed_below(),
                            other_at = other->changed_below();
        c.change(world, *a1, *other);
        EXPECT_NE(root->changed_below(), root_at) << c.name;
        EXPECT_NE(a->changed_below(), a_at) << c.name;
        EXPECT_EQ(b->changed_below(), b_at) << c.name;
        EXPECT_EQ(other->changed_below() != other_at, c.marks_other) << c.name;
        world.destroy_now(root);
        // In the "moved away" case A1 hangs below Other by now, so it goes here and not with Root.
        world.destroy_now(other);
    }
}

// ---- physics steps -----------------------------------------------------------------------------

struct StepCase {
    float dt;
    float time_scale;
    int frames;
    int steps;
};
std::ostream& operator<<(std::ostream& os, const StepCase& c) {
    return os << c.frames << " frames of " << c.dt << " s at scale " << c.time_scale;
}

// The count is the whole number of 0.02 s steps in frames × dt × scale. Left-over time carries on:
// of two 0.05 s frames the first has two steps and keeps 0.01 s, the second has three. Many rows
// end exactly on a step, where rounding must not lose the last one, while 19 frames of 0.001 s
// stay just short of the first.
const StepCase kSteps[] = {
    {1.0f / 60, 1, 60, 50},  // 1 s of play
    {1.0f / 60, 1, 6, 5},
    {0.02f, 1, 10, 10},
    {0.1f, 1, 1, 5},        // a long frame: several steps in it
    {0.05f, 1, 2, 5},
    {1.0f / 60, 0.5f, 60, 25},
    {1.0f / 60, 2, 30, 50},
    {1.0f / 60, 0, 120, 0},  // paused
    {0.001f, 1, 19, 0},
};

class PhysicsStepTest : public LifecycleTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsStepTest, StepsInScaledTimeWithTheStepAsDeltaTime) {
    const StepCase& c = GetParam();
    world.time().time_scale = c.time_scale;
    LifeProbe* p = probe_on("Body");
    frames(c.frames, c.dt);
    EXPECT_EQ(p->physics_steps, c.steps);
    // Exact equality, because the step is a constant that the time scale does not touch: scaling
    // changes how many steps there are, not their length.
    for (float d : p->physics_deltas) EXPECT_EQ(d, Time::kFixedStep);
    // on_frame runs after the steps, so this also shows that delta_time has gone back from the
    // step to the frame. A paused world still calls on_frame, with a delta of 0.
    EXPECT_FLOAT_EQ(p->last_frame_delta, c.dt * c.time_scale) << "frame callbacks see the frame's scaled time";
    EXPECT_FALSE(world.time().in_physics_step);
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, PhysicsStepTest, ::testing::ValuesIn(kSteps));

}  // namespace
}  // namespace furrow
