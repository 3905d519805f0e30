// Scene loads through the world: at the end of the frame or over frames, which callbacks the old
// and new objects get, what survives a load, names the build lacks, and finding objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// One list shared by every probe in the process, built on first use. Entries look like
// "farmer:load" and stay until cleared, so SetUp empties it to keep one test's callbacks out of
// the next.
std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

// Writes its callbacks to the trace under its label, so tests can compare exact sequences. Frames
// are only counted, because one entry per frame would make those sequences depend on how long a
// test runs.
class LoadProbe : public Behaviour {
    FURROW_TYPE(LoadProbe)

public:
    std::string label;
    Ref<GameObject> buddy;
    int frames = 0;
    // Not listed in fields(), so a test has to set it on the live probe after the scene has
    // loaded.
    bool spawn_on_destroy = false;

    void on_load() override { record("load"); }
    void on_enable() override { record("enable"); }
    void on_first_frame() override { record("first_frame"); }
    void on_frame() override { ++frames; }
    void on_disable() override { record("disable"); }
    void on_destroy() override {
        record("destroy");
        if (spawn_on_destroy) world().create("Debris")->add_component<LoadProbe>()->label = "debris";
    }

    // Scene data reaches the probe through these names, and load errors quote them too. The label
    // must be filled in before on_load runs, or the "load" entry would lack its prefix.
    void fields(FieldVisitor& v) override {
        v("label", label);
        v("buddy", buddy);
    }

private:
    void record(const std::string& what) { trace().push_back(label + ":" + what); }
};

// Not in any scene file: find_first must skip types that are nowhere.
class UnusedProbe : public Behaviour {
    FURROW_TYPE(UnusedProbe)
};

using Trace = std::vector<std::string>;

// Counts what has been logged since the last log_clear(). Each comparison adds 0 or 1, so warnings
// and other levels don't affect the sum.
std::size_t error_count() {
    std::size_t n = 0;
    for (const LogLine& l : log_lines()) n += l.level == LogLevel::error;
    return n;
}

class SceneLoadTest : public ::testing::Test {
protected:
    // Runs after the world member is built but before any scene is loaded, so the probe types are
    // registered by the time a scene file names them.
    void SetUp() override {
        log_set_echo(false);
        log_clear();
        trace().clear();
        TypeRegistry::instance().add<LoadProbe>();
        TypeRegistry::instance().add<UnusedProbe>();
    }
    // One frame is enough because a plain load swaps scenes at the end of it; the new objects have
    // then loaded and enabled but not run a frame. A failed ASSERT here leaves only this helper,
    // and the calling test carries on.
    void load(const std::string& name) {
        world.load_scene(name);
        world.frame(1.0f / 60);
        ASSERT_EQ(world.active_scene().name(), name);
    }
    // Gives the events of one label in order, without the prefix: "farmer:load" with label
    // "farmer" drops 7 characters and leaves "load". Including the colon in the match stops "cow"
    // from also matching a longer label such as "cows". Objects that share a label are merged.
    static Trace of(const std::string& label) {
        Trace out;
        for (const std::string& t : trace())
            if (t.rfind(label + ":", 0) == 0) out.push_back(t.substr(label.size() + 1));
        return out;
    }
    // Looks through inactive objects as well, so probes that are switched off can be reached.
    // Returns null if either the object or its probe is missing.
    LoadProbe* probe_at(const std::string& path) {
        GameObject* o = world.find_path(path, true);
        return o ? o->get_component<LoadProbe>() : nullptr;
    }

    // GoogleTest builds a new fixture for each test, so no scene or kept object carries over. The
    // macro must be a string literal, since it is joined to the path at compile time.
    World world{FURROW_TEST_FIXTURES "/assets"};
};

TEST_F(SceneLoadTest, LoadHappensAtEndOfFrameAndLoadsOnlyActiveObjects) {
    world.load_scene("Meadow");
    EXPECT_TRUE(world.loading());
    EXPECT_EQ(world.find("Farmer"), nullptr) << "not before the end of the frame";
    world.frame(1.0f / 60);
    EXPECT_FALSE(world.loading());
    ASSERT_EQ(world.active_scene().name(), "Meadow");
    ASSERT_NE(world.find("Farmer"), nullptr);
    EXPECT_EQ(of("farmer"), (Trace{"load", "enable"}));
    // The three cows share a label. The order shows each one being loaded and enabled before the
    // next, not all loads followed by all enables.
    EXPECT_EQ(of("cow"), (Trace{"load", "enable", "load", "enable", "load", "enable"}));
    EXPECT_TRUE(of("gate").empty());
    EXPECT_TRUE(of("latch").empty());
    // The reference was read from the scene file and already points at the live object when the
    // load ends.
    EXPECT_EQ(probe_at("Farmer")->buddy.get(), world.find_path("Cows/Cow (1)", false));

    world.frame(1.0f / 60);
    EXPECT_EQ(of("farmer"), (Trace{"load", "enable", "first_frame"}));
    EXPECT_EQ(probe_at("Farmer")->frames, 1);

    // The inactive branch loads when it is first switched on, the child with it.
    world.find_path("Gate", true)->set_active(true);
    // Checked with no frame in between: set_active runs these callbacks before it returns, while
    // first_frame waits for the next frame.
    EXPECT_EQ(of("gate"), (Trace{"load", "enable"}));
    EXPECT_EQ(of("latch"), (Trace{"load", "enable"}));
    world.frame(1.0f / 60);
    EXPECT_EQ(of("latch"), (Trace{"load", "enable", "first_frame"}));
    EXPECT_EQ(error_count(), 0u);
}

TEST_F(SceneLoadTest, OldObjectsGoWithCallbacksAndKeptOnesSurvive) {
    load("Meadow");
    GameObject* music = world.find("Music");
    world.dont_destroy_on_load(world.find("Speaker"));  // a child keeps its whole hierarchy
    Ref<GameObject> farmer(world.find("Farmer"));
    Ref<GameObject> speaker(world.find("Speaker"));
    LoadProbe* music_probe = music->get_component<LoadProbe>();
    world.find_path("Gate", true)->set_active(true);
    world.find_path("Gate", true)->set_active(false);  // loaded, then put away
    world.frame(1.0f / 60);
    // Drops the callbacks from Meadow's own start, so the checks below see only what the switch to
    // Orchard causes.
    trace().clear();

    load("Orchard");
    EXPECT_FALSE(farmer);
    EXPECT_EQ(of("farmer"), (Trace{"disable", "destroy"}));
    // Three cows with a disable and a destroy each make 6.
    EXPECT_EQ(of("cow").size(), 6u);
    EXPECT_EQ(of("gate"), (Trace{"destroy"})) << "already disabled";
    EXPECT_EQ(of("latch"), (Trace{"destroy"}));
    EXPECT_TRUE(of("music").empty()) << "the kept object gets no callbacks";
    EXPECT_TRUE(speaker);
    EXPECT_EQ(world.find("Music"), music);
    EXPECT_EQ(world.find("Music/Speaker"), speaker.get());
    EXPECT_TRUE(music->active_in_hierarchy());
    EXPECT_EQ(music->scene(), &world.persistent_scene());
    EXPECT_FALSE(music_probe->buddy) << "its reference into the old scene is now null";
    EXPECT_EQ(of("tree"), (Trace{"load", "enable"}));
    int frames_before = music_probe->frames;
    world.frame(1.0f / 60);
    EXPECT_EQ(music_probe->frames, frames_before + 1) << "the kept object keeps running";

    // A second load keeps it still; reloading the same scene builds fresh objects.
    GameObject* tree = world.find("Tree");
    // A Ref is needed to prove that the old tree is gone. Comparing addresses would not do, since
    // a new object may be placed where the old one was.
    Ref<GameObject> tree_ref(tree);
    load("Orchard");
    EXPECT_FALSE(tree_ref);
    EXPECT_NE(world.find("Tree"), nullptr);
    EXPECT_EQ(world.find("Music"), music);
    EXPECT_EQ(error_count(), 0u);
}

TEST_F(SceneLoadTest, ReparentingMovesObjectsIntoTheParentsScene) {
    load("Meadow");
    GameObject* music = world.find("Music");
    world.dont_destroy_on_load(music);
    // A scene object put under a kept one is kept with it; a kept one put under a scene object
    // goes with the scene.
    GameObject* farmer = world.find("Farmer");
    farmer->transform().set_parent(&music->transform());
    GameObject* speaker = world.find("Speaker");
    Ref<GameObject> speaker_ref(speaker);
    // Moves the speaker out from under the kept music object, so it loses its protection and
    // belongs to the active scene again.
    speaker->transform().set_parent(&world.find("Cows")->transform());
    EXPECT_EQ(farmer->scene(), &world.persistent_scene());
    EXPECT_EQ(speaker->scene(), &world.active_scene());
    world.frame(1.0f / 60);
    trace().clear();

    load("Orchard");
    EXPECT_EQ(world.find("Music/Farmer"), farmer);
    EXPECT_TRUE(of("farmer").empty());
    EXPECT_FALSE(speaker_ref);
    world.frame(1.0f / 60);
    // The farmer now lives under the music object and goes with it. Its trace was empty until
    // here, so both callbacks come from this call and not from the scene load.
    world.destroy(music);
    world.frame(1.0f / 60);
    EXPECT_EQ(of("farmer"), (Trace{"disable", "destroy"}));
    EXPECT_EQ(error_count(), 0u);
}

TEST_F(SceneLoadTest, ObjectsSpawnedWhileTheSceneGoesGoWithIt) {
    load("Meadow");
    // Makes the farmer create an object from inside on_destroy, while Meadow is being torn down.
    probe_at("Farmer")->spawn_on_destroy = true;
    world.frame(1.0f / 60);
    load("Orchard");
    EXPECT_EQ(world.find_path("Debris", true), nullptr);
    EXPECT_TRUE(of("debris").empty()) << "spawned into a scene that is going: it never starts";
    for (int i = 0; i < 3; ++i) world.frame(1.0f / 60);
    EXPECT_EQ(error_count(), 0u);
}

TEST_F(SceneLoadTest, NameTheBuildLacksIsLoggedAndTheSceneStays) {
    load("Meadow");
    Ref<GameObject> farmer(world.find("Farmer"));
    log_clear();
    // Meadow does exist, but only its bare name counts: a folder in front or an extension behind
    // makes it unknown.
    for (const char* name : {"Pasture", "", "../scenes/Meadow", "scenes/Meadow", "Meadow.json"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(world.has_scene(name));
        std::size_t before = error_count();
        world.load_scene(name);
        // The name is turned down during the call itself, so no load is ever pending. The frame
        // that follows must not log a second error.
        EXPECT_FALSE(world.loading());
        world.frame(1.0f / 60);
        EXPECT_EQ(error_count(), before + 1);
        EXPECT_TRUE(farmer);
        EXPECT_EQ(world.active_scene().name(), "Meadow");
    }
    EXPECT_TRUE(log_contains("Pasture"));

    auto op = world.load_scene_async("Pasture");
    // A failed operation never becomes done, so code that waits on one must check both flags.
    EXPECT_TRUE(op->failed);
    EXPECT_FALSE(op->is_done);
    world.frame(1.0f / 60);
    EXPECT_TRUE(farmer);
    // Five names in the loop and one asynchronous load, counted from the log_clear() above.
    EXPECT_EQ(error_count(), 6u);
}

TEST_F(SceneLoadTest, AsyncLoadRisesHoldsAtNinetyPercentAndSwitchesWhenAllowed) {
    load("Meadow");
    LoadProbe* farmer = probe_at("Farmer");
    Ref<GameObject> farmer_ref(&farmer->game_object());
    auto op = world.load_scene_async("Grove");
    // Set before the first frame runs, otherwise the operation could switch scenes as soon as it
    // is ready.
    op->allow_scene_activation = false;
    EXPECT_TRUE(world.loading());

    std::vector<float> progress{op->progress};
    for (int i = 0; i < 40; ++i) {
        world.frame(1.0f / 60);
        progress.push_back(op->progress);
        // Fatal on purpose: the raw farmer pointer is read after the loop and is valid only while
        // this reference holds.
        ASSERT_TRUE(farmer_ref) << "the old scene stays until the switch";
        EXPECT_FALSE(op->is_done);
        EXPECT_EQ(world.active_scene().name(), "Meadow");
    }
    // Rising over several frames, never past 0.9, and held there.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]) << "frame " << i;
    std::size_t partial = 0;
    for (float p : progress) partial += p > 0.0f && p < 0.9f;
    EXPECT_GE(partial, 3u) << "progress rises in steps";
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    // There are 41 samples, one before the loop and 40 from it, so this is index 31. With the
    // rising order checked above, it shows that the last ten samples all sat at 0.9.
    EXPECT_FLOAT_EQ(progress[progress.size() - 10], 0.9f);
    // The count is exactly 40 because load() swapped Meadow in at the end of its frame, leaving
    // the farmer at 0 when the loop began.
    EXPECT_EQ(farmer->frames, 40) << "the old scene keeps running meanwhile";
    EXPECT_TRUE(of("keeper").empty()) << "nothing of the new scene runs before the switch";

    op->allow_scene_activation = true;
    world.frame(1.0f / 60);
    EXPECT_TRUE(op->is_done);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_FALSE(op->failed);
    EXPECT_FALSE(world.loading());
    EXPECT_EQ(world.active_scene().name(), "Grove");
    EXPECT_FALSE(farmer_ref);
    // The trace was not cleared after Meadow loaded, so this is the farmer's whole life.
    EXPECT_EQ(of("farmer"), (Trace{"load", "enable", "first_frame", "disable", "destroy"}));
    EXPECT_EQ(of("keeper"), (Trace{"load", "enable"}));
    EXPECT_NE(world.find("Sapling (199)"), nullptr);
    EXPECT_EQ(error_count(), 0u);
}

TEST_F(SceneLoadTest, AsyncLoadOfBrokenSceneFailsOnceAndTheSceneStays) {
    load("Meadow");
    Ref<GameObject> farmer(world.find("Farmer"));
    // Taken before the load starts, so the comparison at the end shows that no half-built objects
    // of the broken scene are left alive.
    std::size_t objects = ObjectDb::live_count();
    auto op = world.load_scene_async("BrokenMeadow");
    // More frames than the failure needs, to show that the error is logged once and not again on
    // each frame.
    for (int i = 0; i < 10; ++i) world.frame(1.0f / 60);
    EXPECT_TRUE(op->failed);
    EXPECT_FALSE(op->is_done);
    EXPECT_FALSE(world.loading());
    EXPECT_EQ(error_count(), 1u);
    EXPECT_TRUE(log_contains("BrokenMeadow.json: object 'Scarecrow' component 'LoadProbe' field 'buddy'"));
    EXPECT_TRUE(of("scarecrow").empty());
    EXPECT_TRUE(farmer);
    EXPECT_EQ(world.active_scene().name(), "Meadow");
    EXPECT_EQ(ObjectDb::live_count(), objects);
}

TEST_F(SceneLoadTest, FindsSeeActiveObjectsOnly) {
    load("Meadow");
    world.dont_destroy_on_load(world.find("Music"));
    EXPECT_EQ(world.find("Farmer"), world.find_path("Farmer", false));
    // A name without a slash matches at any depth, while one with a slash is followed as a path.
    EXPECT_EQ(world.find("Cow (2)"), world.find_path("Cows/Cow (2)", false));
    EXPECT_EQ(world.find("Cows/Cow (2)"), world.find_path("Cows/Cow (2)", false));
    EXPECT_EQ(world.find("/Cows/Cow (2)"), world.find_path("Cows/Cow (2)", false));
    EXPECT_EQ(world.find("/Cow (2)"), nullptr) << "a leading slash means a root";
    EXPECT_EQ(world.find("Speaker"), world.find_path("Music/Speaker", false)) << "kept objects are found too";
    EXPECT_EQ(world.find("Nobody"), nullptr);

    // Inactive objects and what is under them are not found, except by an explicit path lookup.
    EXPECT_EQ(world.find("Gate"), nullptr);
    EXPECT_EQ(world.find("Latch"), nullptr);
    EXPECT_EQ(world.find("Gate/Latch"), nullptr);
    EXPECT_EQ(world.find("Stray"), nullptr);
    EXPECT_NE(world.find_path("Gate/Latch", true), nullptr);
    EXPECT_EQ(world.find_with_tag("Gate"), nullptr);

    EXPECT_EQ(world.find_with_tag("Player"), world.find("Farmer"));
    EXPECT_EQ(world.find_with_tag("Cow"), world.find("Cow (0)")) << "the first in hierarchy order";
    std::vector<GameObject*> cows = world.find_all_with_tag("Cow");
    ASSERT_EQ(cows.size(), 3u) << "the inactive stray is not among them";
    for (int k = 0; k < 3; ++k) EXPECT_EQ(cows[k]->name(), "Cow (" + std::to_string(k) + ")");
    EXPECT_TRUE(world.find_all_with_tag("Horse").empty());

    EXPECT_EQ(world.find_first<LoadProbe>(), probe_at("Farmer"));
    EXPECT_EQ(world.find_first<UnusedProbe>(), nullptr);
    std::vector<LoadProbe*> probes = world.find_all<LoadProbe>();
    EXPECT_EQ(probes.size(), 5u) << "farmer, three cows, music; not the gate or the latch";

    // Switching objects off and on changes what is found.
    world.find("Farmer")->set_active(false);
    // Both switches below take effect at once; no frame is needed before the finds see them.
    EXPECT_EQ(world.find_with_tag("Player"), nullptr);
    EXPECT_EQ(world.find_first<LoadProbe>(), probe_at("Cows/Cow (0)"));
    world.find_path("Gate", true)->set_active(true);
    EXPECT_NE(world.find("Gate/Latch"), nullptr);
}

}  // namespace
}  // namespace furrow
