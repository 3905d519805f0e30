// Copies of objects: the whole hierarchy with its field values, references into the copy pointing
// into the copy and references elsewhere kept, and load callbacks once the copy is placed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Copies a small tractor hierarchy with World::instantiate and checks that field values,
// references, event listeners, poses and load callbacks come out right in the copy. The fixture
// wires three probes to each other and to a barn outside the hierarchy, so a reference that was
// wrongly kept or wrongly redirected shows up as a pointer to the wrong object. Probes append
// their callbacks to one static trace shared by all tests; it is emptied once the originals are
// built, so later entries come from what the test itself does.
std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

// Carries one field of each kind a copy has to deal with: plain values, references to objects,
// components and transforms, a list of references, and an event.
class CloneProbe : public Behaviour {
    FURROW_TYPE(CloneProbe)

public:
    int count = 0;
    std::string note;
    Ref<GameObject> inside, outside;
    Ref<CloneProbe> peer, self;
    Ref<Transform> wheel;
    std::vector<Ref<GameObject>> list;
    UiEvent on_use;

    // These two record what happened to a probe and are left out of fields().
    Ref<GameObject> used_with;
    bool peer_was_in_own_hierarchy_at_load = false;

    // The entry starts with the note, so a trace of "body:load" also proves that field values were
    // filled in before the callback ran.
    void on_load() override {
        trace().push_back(note + ":load");
        // By now the references already point where they will.
        peer_was_in_own_hierarchy_at_load =
            peer && &peer->transform().root() == &transform().root();
    }
    void on_enable() override { trace().push_back(note + ":enable"); }
    void Use(GameObject* with) { used_with = with; }

    // Gives the visitor each field under a name.
    void fields(FieldVisitor& v) override {
        v("count", count);
        v("note", note);
        v("inside", inside);
        v("outside", outside);
        v("peer", peer);
        v("self", self);
        v("wheel", wheel);
        v("list", list);
        v("on_use", on_use);
    }
    // Lets a listener find Use by its name, as the one wired in SetUp does.
    static void methods(MethodTable<CloneProbe>& m) { m.add("Use", &CloneProbe::Use); }
};

// Compares each component separately, so a failure names the axis.
void expect_vec_near(const Vec3& actual, const Vec3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
    EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        log_clear();
        trace().clear();
        // Registered before any listener names the type by its string.
        TypeRegistry::instance().add<CloneProbe>();

        // Tractor            body: refs to the cab, the barn, the cab's probe, itself, the wheel
        //   Cab              cab: disabled, refers back to the body
        //   Wheel (off)      wheel
        // Barn               outside the copy
        barn = world.create("Barn");
        tractor = world.create("Tractor");
        tractor->set_tag("Vehicle");
        tractor->set_layer(4);
        tractor->transform().set_local_position({1, 2, 3});
        cab = world.create("Cab", &tractor->transform());
        cab->transform().set_local_position({0, 1, 0});
        wheel = world.create("Wheel", &tractor->transform());
        // Switched off before its probe is added, so that probe has not loaded when copies are
        // made.
        wheel->set_active(false);
        wheel->transform().set_local_scale({0.5f, 0.5f, 0.5f});

        body = tractor->add_component<CloneProbe>();
        cab_probe = cab->add_component<CloneProbe>();
        wheel_probe = wheel->add_component<CloneProbe>();
        body->note = "body";
        body->count = 7;
        body->inside = cab;
        body->outside = barn;
        body->peer = cab_probe;
        body->self = body;
        body->wheel = &wheel->transform();
        // Mixes targets inside and outside the hierarchy with a null, which has to keep its place
        // in the list.
        body->list = {cab, barn, nullptr, wheel};
        // Calls Use on the cab's probe with the wheel as argument. The wheel is given by id, so a
        // copy has to redirect that id as well as the target.
        body->on_use.listeners.push_back({cab, "CloneProbe", "Use", wheel->id()});
        cab_probe->note = "cab";
        cab_probe->peer = body;
        cab_probe->outside = barn;
        // A disabled component still loads but is not enabled, which the callback test relies on.
        cab_probe->set_enabled(false);
        wheel_probe->note = "wheel";
        wheel_probe->peer = body;
        // Drops whatever the probes recorded while they were being set up.
        trace().clear();
    }

    World world{FURROW_TEST_FIXTURES "/assets"};
    // Borrowed from the world. Loading another scene destroys the tractor and the barn, so these
    // pointers must not be followed after that.
    GameObject *barn, *tractor, *cab, *wheel;
    CloneProbe *body, *cab_probe, *wheel_probe;
};

TEST_F(InstantiateTest, CopiesHierarchySettingsAndFieldValues) {
    GameObject* copy = world.instantiate(*tractor);
    ASSERT_NE(copy, nullptr);
    // Only the root of the copy gets the suffix; the children keep their names.
    EXPECT_EQ(copy->name(), "Tractor(Clone)");
    EXPECT_EQ(copy->tag(), "Vehicle");
    EXPECT_EQ(copy->layer(), 4);
    EXPECT_EQ(copy->scene(), &world.active_scene());
    EXPECT_EQ(copy->transform().parent(), nullptr);
    expect_vec_near(copy->transform().local_position(), {1, 2, 3});
    ASSERT_EQ(copy->transform().child_count(), 2);
    GameObject& cab_copy = copy->transform().child(0)->game_object();
    GameObject& wheel_copy = copy->transform().child(1)->game_object();
    EXPECT_EQ(cab_copy.name(), "Cab");
    EXPECT_EQ(wheel_copy.name(), "Wheel");
    // The root at (1, 2, 3) plus the cab's local (0, 1, 0), with no turn or scale in between.
    expect_vec_near(cab_copy.transform().position(), {1, 3, 3});
    expect_vec_near(wheel_copy.transform().local_scale(), {0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(wheel_copy.active_self());

    CloneProbe* b = copy->get_component<CloneProbe>();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, body);
    EXPECT_EQ(b->count, 7);
    EXPECT_EQ(b->note, "body");
    EXPECT_TRUE(b->enabled());
    EXPECT_FALSE(cab_copy.get_component<CloneProbe>()->enabled());
    // Catches a component that was dropped or added twice.
    EXPECT_EQ(copy->components().size(), tractor->components().size());
}

TEST_F(InstantiateTest, ReferencesInsideTheCopyPointIntoItAndOthersAreKept) {
    GameObject* copy = world.instantiate(*tractor);
    GameObject& cab_copy = copy->transform().child(0)->game_object();
    GameObject& wheel_copy = copy->transform().child(1)->game_object();
    CloneProbe* b = copy->get_component<CloneProbe>();
    CloneProbe* c = cab_copy.get_component<CloneProbe>();
    CloneProbe* w = wheel_copy.get_component<CloneProbe>();

    EXPECT_EQ(b->inside.get(), &cab_copy);
    EXPECT_EQ(b->outside.get(), barn);
    EXPECT_EQ(b->peer.get(), c);
    EXPECT_EQ(b->self.get(), b);
    EXPECT_EQ(b->wheel.get(), &wheel_copy.transform());
    ASSERT_EQ(b->list.size(), 4u);
    EXPECT_EQ(b->list[0].get(), &cab_copy);
    EXPECT_EQ(b->list[1].get(), barn);
    EXPECT_FALSE(b->list[2]);
    EXPECT_EQ(b->list[3].get(), &wheel_copy);
    EXPECT_EQ(c->peer.get(), b);
    EXPECT_EQ(c->outside.get(), barn);
    // The copied wheel is inactive and has not loaded, yet its reference is already redirected.
    EXPECT_EQ(w->peer.get(), b);

    // Event wiring: the listener's target and its object argument moved into the copy too.
    ASSERT_EQ(b->on_use.listeners.size(), 1u);
    EXPECT_EQ(b->on_use.listeners[0].target.get(), &cab_copy);
    b->on_use.invoke();
    EXPECT_EQ(c->used_with.get(), &wheel_copy);
    // The original cab would have been called if the listener had kept its old target.
    EXPECT_FALSE(cab_probe->used_with);

    // The original is untouched.
    EXPECT_EQ(body->inside.get(), cab);
    EXPECT_EQ(body->peer.get(), cab_probe);
    EXPECT_EQ(body->self.get(), body);
    EXPECT_EQ(body->list[3].get(), wheel);
}

TEST_F(InstantiateTest, CopyGetsLoadCallbacksWhenPlacedActive) {
    GameObject* copy = world.instantiate(*tractor);
    // The body loads and enables; the disabled cab loads only; the inactive wheel waits.
    EXPECT_EQ(trace(), (std::vector<std::string>{"body:load", "body:enable", "cab:load"}));
    EXPECT_TRUE(copy->get_component<CloneProbe>()->peer_was_in_own_hierarchy_at_load);
    trace().clear();
    // The wheel's load was only put off: switching it on runs load first, then enable.
    copy->transform().child(1)->game_object().set_active(true);
    EXPECT_EQ(trace(), (std::vector<std::string>{"wheel:load", "wheel:enable"}));

    // An inactive original gives an inactive copy that loads when it is switched on.
    trace().clear();
    tractor->set_active(false);
    trace().clear();
    GameObject* quiet = world.instantiate(*tractor);
    EXPECT_FALSE(quiet->active_self());
    EXPECT_TRUE(trace().empty());
    // Switching on the root also wakes the cab, while the wheel is switched off itself and so
    // stays out of the trace.
    quiet->set_active(true);
    EXPECT_EQ(trace(), (std::vector<std::string>{"body:load", "body:enable", "cab:load"}));
    // The log was cleared in SetUp, so this covers the whole test.
    for (const LogLine& l : log_lines()) EXPECT_NE(l.level, LogLevel::error) << l.text;
}

TEST_F(InstantiateTest, CopyOfASubtreeKeepsReferencesToOutsideIt) {
    GameObject* copy = world.instantiate(*cab, &barn->transform());
    EXPECT_EQ(copy->name(), "Cab(Clone)");
    EXPECT_EQ(copy->transform().parent(), &barn->transform());
    EXPECT_EQ(copy->get_component<CloneProbe>()->peer.get(), body) << "the body is not part of this copy";
    // The local position is kept as it was and now counts from the barn.
    expect_vec_near(copy->transform().local_position(), {0, 1, 0});
    // The listener that targets the cab belongs to the tractor, so copying the cab does not bring
    // it along.
    EXPECT_EQ(copy->get_component<CloneProbe>()->on_use.listeners.size(), 0u);
}

TEST_F(InstantiateTest, PoseGivenWithACopyIsAWorldPose) {
    GameObject* holder = world.create("Holder");
    holder->transform().set_local_position({10, 0, 0});
    holder->transform().set_local_euler_angles({0, 90, 0});
    holder->transform().set_local_scale({2, 2, 2});
    Quat turn = quat_from_euler({0, 45, 0});
    // The holder is moved, turned and scaled so that world and local poses differ. To land at (4,
    // 5, 6) the copy needs local position (-3, 2.5, -3): the offset (-6, 5, 6) turned back by 90
    // degrees is (-6, 5, -6), then halved for the scale. Its local yaw is 45 - 90 = -45.
    GameObject* copy = world.instantiate(*tractor, {4, 5, 6}, turn, &holder->transform());
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    expect_vec_near(copy->transform().position(), {4, 5, 6});
    EXPECT_LT(quat_angle(copy->transform().rotation(), turn), 0.01f);

    // With no parent given, the pose replaces the tractor's own (1, 2, 3).
    GameObject* loose = world.instantiate(*tractor, {-1, 0, 0}, turn);
    expect_vec_near(loose->transform().position(), {-1, 0, 0});
    EXPECT_EQ(loose->transform().parent(), nullptr);
}

TEST_F(InstantiateTest, CopyUnderAKeptObjectIsKeptAcrossLoads) {
    GameObject* keeper = world.create("Keeper");
    world.dont_destroy_on_load(keeper);
    GameObject* copy = world.instantiate(*tractor, &keeper->transform());
    // The copy joins its parent's scene instead of the active one, and that is what carries it
    // through the load.
    EXPECT_EQ(copy->scene(), &world.persistent_scene());
    // Taken before the load, because a Ref tests false once its object is gone, while a raw
    // pointer cannot tell.
    Ref<GameObject> copy_ref(copy), original(tractor);
    world.load_scene("Bare");
    world.frame(1.0f / 60);
    EXPECT_FALSE(original);
    EXPECT_TRUE(copy_ref);
    EXPECT_FALSE(copy->get_component<CloneProbe>()->outside) << "the barn went with its scene";
}

}  // namespace
}  // namespace furrow
