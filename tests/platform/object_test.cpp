// Handles and the missing-object error: a handle to a destroyed object reads as null even when a
// new object takes its slot; dereferencing a null handle raises the error; inside a callback the
// engine catches it, logs object, type and callback, and goes on with the next callback.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Dereferences a handle that is never set in the callback named by `fail_in`; counts every
// callback that ran to its end or to the bad dereference.
class RefProbe : public Behaviour {
    FURROW_TYPE(RefProbe)

public:
    std::string label;
    std::string fail_in;
    Ref<GameObject> missing;
    std::vector<std::string>* trace = nullptr;

    void on_load() override { step("on_load"); }
    void on_enable() override { step("on_enable"); }
    void on_first_frame() override { step("on_first_frame"); }
    void on_physics_step() override { step("on_physics_step"); }
    void on_frame() override { step("on_frame"); }
    void on_after_frame() override { step("on_after_frame"); }
    void on_disable() override { step("on_disable"); }
    void on_destroy() override { step("on_destroy"); }
    void Poke() { step("Poke"); }
    void Later() { step("Later"); }

    static void methods(MethodTable<RefProbe>& m) {
        m.add("Poke", &RefProbe::Poke);
        m.add("Later", &RefProbe::Later);
    }

private:
    void step(const std::string& callback) {
        if (trace) trace->push_back(label + ":" + callback);
        if (callback == fail_in) missing->set_name("never");  // raises
        if (trace) trace->push_back(label + ":" + callback + " done");
    }
};

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        log_clear();
        TypeRegistry::instance().add<RefProbe>();
    }
    std::size_t error_count() const {
        std::size_t n = 0;
        for (const LogLine& l : log_lines()) n += l.level == LogLevel::error;
        return n;
    }

    World world{FURROW_TEST_FIXTURES "/assets"};
};

TEST_F(ObjectTest, HandleToDestroyedObjectStaysNullWhenSlotIsReused) {
    GameObject* first = world.create("First");
    Ref<GameObject> handle(first);
    Ref<Transform> transform_handle(&first->transform());
    ObjectId old_id = handle.id();
    ASSERT_TRUE(handle);
    world.destroy_now(first);
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_TRUE(handle == nullptr);
    EXPECT_FALSE(transform_handle);

    // The freed slot goes to the next object; the old handle must not see it.
    GameObject* second = world.create("Second");
    ASSERT_EQ(second->id().index, old_id.index) << "the slot was not reused, so this shows nothing";
    EXPECT_NE(second->id().generation, old_id.generation);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(transform_handle.get(), nullptr);
    EXPECT_FALSE(handle == Ref<GameObject>(second));
    EXPECT_THROW(handle->name(), MissingObjectError);
}

TEST_F(ObjectTest, NullHandlesRaiseMissingObjectNamingTheType) {
    Ref<GameObject> never;
    Ref<RefProbe> never_probe;
    EXPECT_FALSE(never);
    EXPECT_TRUE(never == nullptr);
    EXPECT_THROW(never->name(), MissingObjectError);
    EXPECT_THROW(*never, MissingObjectError);
    try {
        never_probe->Poke();
        FAIL() << "no error raised";
    } catch (const MissingObjectError& e) {
        EXPECT_NE(std::string(e.what()).find("RefProbe"), std::string::npos) << e.what();
    }
}

TEST_F(ObjectTest, HandlesConvertToBaseTypesAndCompare) {
    GameObject* o = world.create("Holder");
    auto* probe = o->add_component<RefProbe>();
    Ref<RefProbe> exact(probe);
    Ref<Behaviour> base = exact;
    Ref<Component> component = exact;
    EXPECT_EQ(base.get(), probe);
    EXPECT_EQ(component.get(), probe);
    EXPECT_TRUE(Ref<RefProbe>(probe) == exact);
    world.destroy(probe);
    EXPECT_TRUE(base);  // destroyed at the end of the frame, not before
    world.frame(1.0f / 60);
    EXPECT_FALSE(base);
    EXPECT_FALSE(exact);
    EXPECT_EQ(o->get_component<RefProbe>(), nullptr);
}

TEST_F(ObjectTest, ObjectTableCountsLiveObjects) {
    std::size_t before = ObjectDb::live_count();
    GameObject* o = world.create("Counted");  // an object and its transform
    o->add_component<RefProbe>();
    world.create("Child", &o->transform());
    EXPECT_EQ(ObjectDb::live_count(), before + 5);
    world.destroy_now(o);
    EXPECT_EQ(ObjectDb::live_count(), before);
}

// ---- the error inside callbacks ----------------------------------------------------------------

struct CallbackCase {
    const char* callback;
    bool repeats;  // runs again on the next frame
};
std::ostream& operator<<(std::ostream& os, const CallbackCase& c) { return os << c.callback; }

const CallbackCase kCallbacks[] = {
    {"on_load", false},       {"on_enable", false}, {"on_first_frame", false}, {"on_physics_step", true},
    {"on_frame", true},       {"on_after_frame", true}, {"Poke", true},      {"Later", true},
    {"on_disable", false},    {"on_destroy", false},
};

class CallbackErrorTest : public ObjectTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(CallbackErrorTest, IsLoggedWithObjectTypeAndCallbackAndTheNextCallbackRuns) {
    const std::string callback = GetParam().callback;
    std::vector<std::string> trace;
    // Two probes on one object and one on another; the failing one comes first of all.
    GameObject* a = world.create("Alpha");
    GameObject* b = world.create("Bravo");
    a->set_active(false);
    b->set_active(false);
    auto* bad = a->add_component<RefProbe>();
    auto* same_object = a->add_component<RefProbe>();
    auto* other = b->add_component<RefProbe>();
    bad->label = "bad";
    same_object->label = "same";
    other->label = "other";
    for (RefProbe* p : {bad, same_object, other}) p->trace = &trace;
    bad->fail_in = callback;
    a->set_active(true);
    b->set_active(true);

    for (int i = 0; i < 2; ++i) {
        for (RefProbe* p : {bad, same_object, other}) {
            call_method(*p, "Poke");
            p->invoke("Later", 0.0f);
        }
        if (i == 1) {
            world.destroy(a);
            world.destroy(b);
        }
        world.frame(0.025f);  // one physics step each
    }
    ASSERT_EQ(world.find("Alpha"), nullptr);

    const std::string where = "Alpha.RefProbe." + callback;
    std::size_t logged = 0;
    for (const LogLine& l : log_lines())
        if (l.level == LogLevel::error && l.text.find(where) != std::string::npos) {
            ++logged;
            EXPECT_NE(l.text.find("GameObject"), std::string::npos) << "names the missing type: " << l.text;
        }
    auto count = [&](const std::string& entry) {
        return static_cast<std::size_t>(std::count(trace.begin(), trace.end(), entry));
    };
    std::size_t ran = count("bad:" + callback);
    EXPECT_EQ(count("bad:" + callback + " done"), 0u) << "the callback went on past the bad dereference";
    EXPECT_EQ(ran, GetParam().repeats ? 2u : 1u) << "a failing callback is tried again the next time";
    EXPECT_EQ(logged, ran) << "each failure is logged once, naming " << where;
    EXPECT_EQ(error_count(), logged) << "no other errors";

    // Every other callback ran, on the failing probe too, in this frame and the next.
    for (const char* label : {"bad", "same", "other"})
        for (const CallbackCase& c : kCallbacks) {
            std::string entry = std::string(label) + ":" + c.callback + " done";
            std::size_t expected = label == std::string("bad") && c.callback == callback ? 0 : (c.repeats ? 2 : 1);
            EXPECT_EQ(count(entry), expected) << entry;
        }
}

INSTANTIATE_TEST_SUITE_P(Object, CallbackErrorTest, ::testing::ValuesIn(kCallbacks));

}  // namespace
}  // namespace furrow
