// Calls by name in scaled time (invoke, invoke_repeating, cancel_invoke) and timed sequences:
// exact waits, pauses, unknown names, and sequences that end with their object.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// What the probes saw, kept outside them so that it outlives a destroyed probe.
struct Seen {
    // All probes write to the same lists, so a test with two probes counts their calls together.
    std::vector<std::uint64_t> ticks;   // frames of Tick calls
    std::vector<std::uint64_t> others;  // frames of Other calls
    // Zero stands for "not resumed". That works because the tests run a frame before or during the
    // wait, which makes the count at least 1.
    std::uint64_t resumed = 0;          // frame a waiting sequence went on
    int steps_after_end = 0;            // sequence steps after its object went away or stopped
    std::string scene_after_load;
    int loads = 0;
};
// The static lives as long as the process and carries over from test to test, so SetUp and the
// loops over cases reset it.
Seen& seen() {
    static Seen s;
    return s;
}

std::uint64_t frame_now() { return game_time().frame_count; }

class SchedProbe : public Behaviour {
    FURROW_TYPE(SchedProbe)

public:
    int stop_after = 0;  // Tick cancels its own repetition after this many calls

    void on_load() override { ++seen().loads; }
    void Tick() {
        seen().ticks.push_back(frame_now());
        // The count compared is the shared one, so stop_after works only with a cleared record and
        // a single ticking probe. The cancel comes from inside the repeating call itself.
        if (stop_after && static_cast<int>(seen().ticks.size()) == stop_after) cancel_invoke("Tick");
    }
    void Other() { seen().others.push_back(frame_now()); }
    // Only names added here can be reached by invoke, send_message or a wired listener. A C++
    // method left out of the table counts as unknown.
    static void methods(MethodTable<SchedProbe>& m) {
        m.add("Tick", &SchedProbe::Tick);
        m.add("Other", &SchedProbe::Other);
    }

    Sequence wait(double s) {
        co_await seconds(s);
        seen().resumed = frame_now();
    }
    // The vector is borrowed, so it must stay alive for as long as frames are run with this
    // sequence still going. The loop has no end of its own; it stops only when something outside
    // ends it.
    Sequence every_frame(std::vector<std::uint64_t>* frames) {
        for (;;) {
            co_await next_frame();
            frames->push_back(frame_now());
        }
    }
    // Each of these ends its own object or itself from inside, then tries to go on.
    Sequence deactivate_own_object() {
        // start_sequence runs the body up to its first unfinished wait. Waiting here first moves
        // the ending into a frame, where the world itself is resuming the sequence.
        co_await next_frame();
        game_object().set_active(false);
        int local = 1;
        co_await next_frame();
        seen().steps_after_end += local;
    }
    Sequence destroy_own_object_now() {
        co_await next_frame();
        // The world is fetched through the component, so the reference has to be taken before the
        // component is destroyed.
        World& w = world();
        w.destroy_now(&game_object());  // `this` is gone from here on
        // This string is built after the component is gone and lives in the coroutine frame, which
        // therefore has to last until the next suspension. A wrong resume would add its length,
        // 18, to the count.
        std::string local = "still in the frame";
        co_await next_frame();
        seen().steps_after_end += static_cast<int>(local.size());
    }
    Sequence stop_own_sequences() {
        co_await next_frame();
        // The running sequence is among those stopped, yet its body still continues to the next
        // co_await. Only the code after that wait must not run.
        stop_all_sequences();
        int local = 1;
        co_await next_frame();
        seen().steps_after_end += local;
    }
    Sequence destroy_own_object_later() {
        co_await next_frame();
        world().destroy(&game_object());
        co_await next_frame();
        ++seen().steps_after_end;
    }
    Sequence load_and_wait(std::string scene) {
        // The handle is a local of the coroutine, so the sequence shares ownership of the load for
        // the whole wait.
        std::shared_ptr<AsyncLoad> op = world().load_scene_async(std::move(scene));
        co_await wait_load(op);
        seen().resumed = frame_now();
        seen().scene_after_load = world().active_scene().name();
    }
    Sequence fail_after_a_frame() {
        co_await next_frame();
        // The empty Ref refers to no object, so using it fails inside the sequence and the last
        // line is not reached.
        Ref<GameObject> none;
        none->set_name("never");
        ++seen().steps_after_end;
    }
};

class SchedulingTest : public ::testing::Test {
protected:
    // The world member is already built when this runs. Clearing the log and the record here lets
    // each test count errors and calls from zero.
    void SetUp() override {
        log_set_echo(false);
        log_clear();
        seen() = {};
        TypeRegistry::instance().add<SchedProbe>();
    }
    SchedProbe* probe(const std::string& name = "Clock") { return world.create(name)->add_component<SchedProbe>(); }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    // Counts the errors logged since the last log_clear; each comparison adds 0 or 1.
    static std::size_t errors() {
        std::size_t n = 0;
        for (const LogLine& l : log_lines()) n += l.level == LogLevel::error;
        return n;
    }

    World world{FURROW_TEST_FIXTURES "/assets"};
};

// ---- exact waits -------------------------------------------------------------------------------

struct WaitCase {
    float dt;
    float time_scale;
    float wait;
    int warmup;          // frames before the wait starts
    std::uint64_t frames;  // frames after the start at which it is over; 0: never (within 2000)
};
// GoogleTest prints the parameter of a failing case with this operator, which it finds through the
// namespace of WaitCase.
std::ostream& operator<<(std::ostream& os, const WaitCase& c) {
    return os << c.wait << " s at " << c.dt << " s a frame, scale " << c.time_scale << ", after " << c.warmup;
}

// The expected count is wait / (dt * time_scale). At half speed, 1 s takes 1 / (1/60 * 0.5) = 120
// frames, and the scale 0.0001 row gives 0.001 / (0.0001/60) = 600. The warmup must not alter the
// count, even though the running time is then a different float sum.
const WaitCase kWaits[] = {
    {1.0f / 60, 1, 2, 0, 120},  // 120 frames of 1/60 s: on the 120th, not the 119th or 121st
    {1.0f / 60, 1, 2, 7, 120},
    {1.0f / 60, 1, 1, 0, 60},
    {1.0f / 30, 1, 2, 3, 60},
    {0.02f, 1, 2, 0, 100},
    {0.02f, 1, 2, 13, 100},
    {0.01f, 1, 1, 0, 100},
    {0.1f, 1, 3, 5, 30},
    {1.0f / 60, 0.5f, 1, 0, 120},
    {1.0f / 60, 2, 2, 1, 60},
    {1.0f / 60, 0.0001f, 0.001f, 0, 600},  // stretched, not skipped
    {1.0f / 60, 1, 0, 0, 1},               // no wait still waits for the next frame
    {1.0f / 60, 0, 1, 0, 0},               // paused: stands still
};

// Both tests below run once for each row, which checks that named calls and sequences agree on
// when a wait is over.
class WaitTest : public SchedulingTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, InvokeFiresAfterScaledDelay) {
    const WaitCase& c = GetParam();
    world.time().time_scale = c.time_scale;
    SchedProbe* p = probe();
    frames(c.warmup, c.dt);
    p->invoke("Tick", c.wait);
    EXPECT_TRUE(p->is_invoking("Tick"));
    // Five frames beyond the due one would expose a single call that fires twice. A paused row
    // runs 2000 frames to show that nothing fires.
    frames(c.frames ? static_cast<int>(c.frames) + 5 : 2000, c.dt);
    if (!c.frames) {
        EXPECT_TRUE(seen().ticks.empty());
        EXPECT_TRUE(p->is_invoking("Tick"));
        return;
    }
    ASSERT_EQ(seen().ticks.size(), 1u);
    // The call is made between frames, so the first frame that counts is warmup + 1. With a warmup
    // of 7 and 120 frames, it fires on frame 127.
    EXPECT_EQ(seen().ticks[0], c.warmup + c.frames);
    EXPECT_FALSE(p->is_invoking("Tick"));
}

TEST_P(WaitTest, SequenceResumesAfterScaledSeconds) {
    const WaitCase& c = GetParam();
    world.time().time_scale = c.time_scale;
    SchedProbe* p = probe();
    frames(c.warmup, c.dt);
    p->start_sequence(p->wait(c.wait));
    // Even a wait of 0 s leaves the sequence suspended here, as it resumes on the next frame at
    // the earliest.
    ASSERT_EQ(p->running_sequences(), 1u);
    frames(c.frames ? static_cast<int>(c.frames) + 5 : 2000, c.dt);
    if (!c.frames) {
        EXPECT_EQ(seen().resumed, 0u);
        EXPECT_EQ(p->running_sequences(), 1u);
        return;
    }
    EXPECT_EQ(seen().resumed, c.warmup + c.frames);
    EXPECT_EQ(p->running_sequences(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scheduling, WaitTest, ::testing::ValuesIn(kWaits));

TEST_F(SchedulingTest, PauseHoldsWaitsAndResumingFinishesThem) {
    SchedProbe* p = probe();
    p->invoke("Tick", 1.0f);
    p->start_sequence(p->wait(1.0));
    frames(30);  // half way
    world.time().time_scale = 0;
    frames(500);
    EXPECT_TRUE(seen().ticks.empty());
    EXPECT_EQ(seen().resumed, 0u);
    world.time().time_scale = 1;
    frames(30);
    ASSERT_EQ(seen().ticks.size(), 1u);
    // Half the wait passes in 30 frames, the 500 paused frames add nothing, and the last 30 finish
    // it: 30 + 500 + 30 = 560.
    EXPECT_EQ(seen().ticks[0], 560u);
    EXPECT_EQ(seen().resumed, 560u);
}

TEST_F(SchedulingTest, NextFrameResumesOnEveryFollowingFrame) {
    SchedProbe* p = probe();
    frames(4);
    std::vector<std::uint64_t> resumed;
    p->start_sequence(p->every_frame(&resumed));
    frames(3);
    world.time().time_scale = 0;  // frames go on while paused
    frames(2);
    // The sequence starts after frame 4, so its first wait ends on frame 5. Frames 8 and 9 are the
    // paused ones: next_frame counts frames, not scaled time.
    EXPECT_EQ(resumed, (std::vector<std::uint64_t>{5, 6, 7, 8, 9}));
}

// ---- repeating and cancelling ------------------------------------------------------------------

TEST_F(SchedulingTest, InvokeRepeatingFiresAtDelayThenEveryRate) {
    SchedProbe* p = probe();
    p->invoke_repeating("Tick", 0.5f, 0.25f);
    frames(120);
    // At 60 frames a second, 0.5 s is 30 frames and 0.25 s is 15, so the calls fall on 30 + 15k.
    // The one due exactly on the last frame is included.
    EXPECT_EQ(seen().ticks, (std::vector<std::uint64_t>{30, 45, 60, 75, 90, 105, 120}));
    EXPECT_TRUE(p->is_invoking("Tick"));
}

TEST_F(SchedulingTest, RepeatingKeepsItsRateOverLongRuns) {
    struct Case {
        float dt, delay, rate;
        int frames;
        std::uint64_t first, every;
    };
    // Frame times and rates that floats hold a little below or above their decimal value.
    const Case cases[] = {{0.02f, 0.1f, 0.1f, 1000, 5, 5}, {0.01f, 0.3f, 0.3f, 3000, 30, 30},
                          {1.0f / 60, 1.0f, 0.1f, 3600, 60, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " rate " << c.rate);
        // The world is kept from case to case, but the record starts afresh so that the call
        // numbers begin at zero.
        seen() = {};
        SchedProbe* p = probe();
        // The frame count runs on through the cases; the second starts at 1000. Expected frames
        // are therefore measured from here.
        std::uint64_t start = game_time().frame_count;
        p->invoke_repeating("Tick", c.delay, c.rate);
        frames(c.frames, c.dt);
        // The probe stays in the world, so without this cancel its calls would mix into the next
        // case's record.
        p->cancel_invoke();
        ASSERT_FALSE(seen().ticks.empty());
        // Checking each call against its own multiple catches drift that a comparison of
        // neighbouring calls could miss, since small errors add up over hundreds of repeats.
        for (std::size_t k = 0; k < seen().ticks.size(); ++k)
            ASSERT_EQ(seen().ticks[k] - start, c.first + k * c.every) << "call " << k;
        // The first call plus one for each full interval after it: (1000 - 5) / 5 + 1 = 200 for
        // the first case. The arithmetic is unsigned, so a case must run at least as many frames
        // as its first call needs.
        EXPECT_EQ(seen().ticks.size(), (c.frames - c.first) / c.every + 1);
    }
}

TEST_F(SchedulingTest, RepeatingStandsStillWhilePaused) {
    SchedProbe* p = probe();
    p->invoke_repeating("Tick", 0.0f, 0.5f);
    frames(60);
    // A delay of 0 still waits for the next frame. Repeats are timed from the moment of the
    // request and not from that first call, which is why the second falls on frame 30 and not 31.
    ASSERT_EQ(seen().ticks, (std::vector<std::uint64_t>{1, 30, 60}));  // at 0, 0.5 and 1 s
    world.time().time_scale = 0;
    frames(300);
    EXPECT_EQ(seen().ticks.size(), 3u);
    world.time().time_scale = 1;
    frames(30);
    // The next call is due 0.5 s after the one on frame 60, and the 300 paused frames only shift
    // it: 60 + 300 + 30 = 390.
    EXPECT_EQ(seen().ticks, (std::vector<std::uint64_t>{1, 30, 60, 390}));
}

TEST_F(SchedulingTest, CancelByNameLeavesOtherNames) {
    SchedProbe* p = probe();
    p->invoke_repeating("Tick", 0.1f, 0.1f);
    p->invoke("Other", 1.0f);
    frames(30);
    // The count so far is kept as the baseline, because cancelling must stop further calls without
    // touching those already made.
    std::size_t ticks = seen().ticks.size();
    p->cancel_invoke("Tick");
    EXPECT_FALSE(p->is_invoking("Tick"));
    EXPECT_TRUE(p->is_invoking("Other"));
    frames(60);
    EXPECT_EQ(seen().ticks.size(), ticks);
    EXPECT_EQ(seen().others, (std::vector<std::uint64_t>{60}));

    p->invoke("Tick", 0.5f);
    p->invoke("Other", 0.5f);
    // Without a name, the cancel covers all pending calls of this behaviour.
    p->cancel_invoke();
    EXPECT_FALSE(p->is_invoking("Tick"));
    EXPECT_FALSE(p->is_invoking("Other"));
    frames(60);
    EXPECT_EQ(seen().ticks.size(), ticks);
    // The one entry is the call from frame 60; the cancelled request has added none.
    EXPECT_EQ(seen().others.size(), 1u);
}

TEST_F(SchedulingTest, CancelAffectsOnlyItsOwnBehaviour) {
    SchedProbe* a = probe("A");
    SchedProbe* b = probe("B");
    a->invoke("Tick", 0.5f);
    b->invoke("Tick", 0.5f);
    a->cancel_invoke("Tick");
    EXPECT_TRUE(b->is_invoking("Tick"));
    frames(40);
    // Both probes record into the same list, so a single entry means that only b's call fired, on
    // frame 30.
    EXPECT_EQ(seen().ticks.size(), 1u);
}

TEST_F(SchedulingTest, RepeatingCallCanCancelItself) {
    SchedProbe* p = probe();
    // The calls come on frames 1, 6 and 12, and the third cancels the rest. Without that, 120
    // frames would give 21 calls.
    p->stop_after = 3;
    p->invoke_repeating("Tick", 0.0f, 0.1f);
    frames(120);
    EXPECT_EQ(seen().ticks.size(), 3u);
    EXPECT_FALSE(p->is_invoking("Tick"));
}

TEST_F(SchedulingTest, InvokesOfDestroyedBehaviourNeverFire) {
    SchedProbe* p = probe();
    p->invoke("Tick", 0.5f);
    p->invoke_repeating("Other", 0.1f, 0.1f);
    // The object goes at the end of the first frame, well before the calls due on frames 6 and 30.
    world.destroy(&p->game_object());
    frames(60);
    EXPECT_TRUE(seen().ticks.empty());
    EXPECT_TRUE(seen().others.empty());
    EXPECT_EQ(errors(), 0u);
}

TEST_F(SchedulingTest, UnknownNamesAreLoggedNeverCrash) {
    SchedProbe* p = probe();
    GameObject& o = p->game_object();
    p->invoke("Nope", 0.5f);
    p->invoke_repeating("AlsoNope", 0.1f, 0.1f);
    // An unknown name is refused at the request and does not stay pending.
    EXPECT_FALSE(p->is_invoking("Nope"));
    EXPECT_FALSE(call_method(*p, "Missing"));
    o.send_message("Unheard");
    UiEvent wired;
    // The unknown method is wired first on purpose of order: its failure must not keep the
    // listener after it from running.
    wired.listeners.push_back({&o, "SchedProbe", "Unwired", {}});
    wired.listeners.push_back({&o, "SchedProbe", "Other", {}});
    wired.invoke();
    frames(60);
    // One error for each of the five unknown names. Sixty frames pass first, so a repeating
    // request that logged again at its rate would raise the count.
    EXPECT_EQ(errors(), 5u);
    for (const char* name : {"Nope", "AlsoNope", "Missing", "Unheard", "Unwired"}) EXPECT_TRUE(log_contains(name)) << name;
    EXPECT_EQ(seen().others.size(), 1u) << "the next listener still ran";
    // Cleared so that the last check counts only the call made by send_message below.
    seen().others.clear();
    EXPECT_TRUE(log_contains("SchedProbe"));
    // Known names still work afterwards.
    p->invoke("Tick", 0.0f);
    o.send_message("Other");
    frames(1);
    EXPECT_EQ(seen().ticks.size(), 1u);
    EXPECT_EQ(seen().others.size(), 1u);
}

// ---- sequences end with their object -----------------------------------------------------------

TEST_F(SchedulingTest, SequenceOfDestroyedObjectNeverResumes) {
    SchedProbe* p = probe();
    p->start_sequence(p->wait(0.5));
    std::vector<std::uint64_t> resumed;
    p->start_sequence(p->every_frame(&resumed));
    frames(2);
    world.destroy(&p->game_object());
    frames(1);  // destroyed at the end of this frame, after its sequences had their turn
    frames(60);
    // Destruction is deferred, so the sequence still gets its turn on frame 3. The 0.5 s wait
    // would have ended on frame 30, long after the object is gone.
    EXPECT_EQ(resumed, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(seen().resumed, 0u);
}

TEST_F(SchedulingTest, SequenceOfDestroyedComponentNeverResumes) {
    SchedProbe* p = probe();
    std::vector<std::uint64_t> resumed;
    p->start_sequence(p->every_frame(&resumed));
    frames(1);
    // Only the component is destroyed here; its object stays, and the sequence must end all the
    // same.
    world.destroy(p);
    frames(10);
    EXPECT_EQ(resumed, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(SchedulingTest, SequenceThatEndsItsOwnObjectOrItselfStopsThere) {
    using Start = Sequence (SchedProbe::*)();
    const std::pair<const char*, Start> cases[] = {
        {"deactivates its object", &SchedProbe::deactivate_own_object},
        {"destroys its object at once", &SchedProbe::destroy_own_object_now},
        {"stops its behaviour's sequences", &SchedProbe::stop_own_sequences},
        {"destroys its object at the end of the frame", &SchedProbe::destroy_own_object_later},
    };
    for (const auto& [what, start] : cases) {
        SCOPED_TRACE(what);
        seen() = {};
        SchedProbe* p = probe(what);
        std::vector<std::uint64_t> beside;
        // The ending sequence is started first, so the one beside it is still waiting when the
        // ending happens in the next frame.
        p->start_sequence((p->*start)());
        p->start_sequence(p->every_frame(&beside));
        frames(5);
        EXPECT_EQ(seen().steps_after_end, 0);
        // One entry is allowed because a deferred destroy leaves the object alive to the end of
        // that frame, so the other sequence may still have its turn in it.
        EXPECT_LE(beside.size(), 1u) << "the behaviour's other sequences stopped too";
    }
    // The log is not cleared between cases, so this covers all four: being ended from inside is
    // not reported as an error.
    EXPECT_EQ(errors(), 0u);
}

TEST_F(SchedulingTest, FailingSequenceIsLoggedAndOthersGoOn) {
    SchedProbe* p = probe("Faulty");
    std::vector<std::uint64_t> beside;
    p->start_sequence(p->fail_after_a_frame());
    p->start_sequence(p->every_frame(&beside));
    frames(3);
    EXPECT_EQ(seen().steps_after_end, 0);
    // The failed sequence is removed, which leaves only the endless one, and that one resumes in
    // all three frames.
    EXPECT_EQ(p->running_sequences(), 1u);
    EXPECT_EQ(beside.size(), 3u);
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(log_contains("Faulty.SchedProbe.sequence")) << log_lines().back().text;
}

TEST_F(SchedulingTest, SequenceWaitsForAsyncSceneLoad) {
    SchedProbe* p = probe("Keeper");
    // The probe has to survive the scene switch, or its sequence would end with the old scene
    // before the load is done.
    world.dont_destroy_on_load(&p->game_object());
    frames(2);
    p->start_sequence(p->load_and_wait("SchedTarget"));
    std::uint64_t switched = 0;
    // The limit turns a load that never finishes into a failed check below instead of an endless
    // loop.
    for (int i = 0; i < 50 && !switched; ++i) {
        world.frame(1.0f / 60);
        if (world.active_scene().name() == "SchedTarget") switched = game_time().frame_count;
        // This is checked in the switching frame too: the sequence goes on only in the frame after
        // the switch.
        EXPECT_EQ(seen().resumed, 0u) << "went on before the load was done";
    }
    ASSERT_NE(switched, 0u);
    // The load is requested after frame 2, so a switch on frame 3 would mean that it was done
    // within a single frame.
    EXPECT_GT(switched, 3u) << "an asynchronous load takes frames";
    frames(1);
    EXPECT_EQ(seen().resumed, switched + 1);
    EXPECT_EQ(seen().scene_after_load, "SchedTarget");
    EXPECT_EQ(seen().loads, 2) << "the keeper and the new scene's probe";
}

TEST_F(SchedulingTest, WaitForMissingSceneEndsWithTheLoggedError) {
    SchedProbe* p = probe();
    frames(1);
    p->start_sequence(p->load_and_wait("NoSuchScene"));
    // The body runs inside start_sequence. As the load has already failed, wait_load does not
    // suspend and the sequence is finished when the call returns, still at frame count 1.
    EXPECT_EQ(p->running_sequences(), 0u) << "nothing to wait for";
    EXPECT_EQ(seen().resumed, 1u);
    frames(1);
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(log_contains("NoSuchScene"));
}

// ---- posted calls ------------------------------------------------------------------------------

TEST_F(SchedulingTest, APostedCallRunsAtTheStartOfTheNextFrameBeforeItsCallbacks) {
    SchedProbe* p = probe();
    frames(1);
    std::uint64_t ran_in = 0;
    int ticks_then = -1;
    // The callbacks capture by reference, so the locals they write to must outlive the frames that
    // run them. Both write the same ran_in; the added 1000 tells the second call from the first.
    world.post(*p, [&] {
        ran_in = game_time().frame_count;
        ticks_then = static_cast<int>(seen().ticks.size());
        world.post(*p, [&] { ran_in = 1000 + game_time().frame_count; });  // waits for the frame after
    });
    // Its first call is due in the same frame as the posted one, so ticks_then shows which of the
    // two ran first. The starting value -1 would mean that the posted call had not run at all.
    p->invoke_repeating("Tick", 0.0f, 1.0f / 60);
    EXPECT_EQ(ran_in, 0u) << "not inside the call that posts";
    frames(1);
    EXPECT_EQ(ran_in, 2u);
    EXPECT_EQ(ticks_then, 0) << "before the frame's due calls";
    frames(1);
    // Posting from inside a posted call does not extend the current round: the inner call runs on
    // frame 3, giving 1000 + 3.
    EXPECT_EQ(ran_in, 1003u);
}

TEST_F(SchedulingTest, APostedCallOfAGoneOwnerIsDroppedAndAFailingOneIsLogged) {
    SchedProbe* gone = probe("Gone");
    SchedProbe* stays = probe("Stays");
    bool ran = false;
    world.post(*gone, [&] { ran = true; });
    world.post(*stays, [] { throw MissingObjectError("the banner is gone"); });
    // The owner goes between the posting and the frame that would run the call, so the world has
    // to notice its absence when the call's turn comes.
    world.destroy_now(&gone->game_object());
    frames(1);
    EXPECT_FALSE(ran);
    // The only error comes from the throwing call, logged with its owner's label and message.
    // Dropping the other call logs none.
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(log_contains("Stays.SchedProbe.posted call: the banner is gone"));
}

}  // namespace
}  // namespace furrow
