// The world's lookups by name, tag and type read an index kept up to date as objects come, go,
// change name, tag, parent, scene and activity, and as components come and go. Each check here
// compares them with a walk of the scene in hierarchy order, the order they must keep.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Looking up LookupProbe must also return objects that carry the derived LookupSubProbe, while a
// lookup by type name is checked for the derived type alone.
class LookupProbe : public Behaviour {
    FURROW_TYPE(LookupProbe)
};

class LookupSubProbe final : public LookupProbe {
    FURROW_TYPE(LookupSubProbe)
};

// With three names and three tags for hundreds of objects, duplicates are the normal case, so an
// answer has to be the first in hierarchy order and not just a matching one.
const char* const kNames[] = {"a", "b", "c"};
const char* const kTags[] = {"Untagged", "red", "blue"};

class WorldLookupTest : public ::testing::Test {
protected:
    World world{FURROW_TEST_FIXTURES "/assets"};

    std::vector<GameObject*> walk(bool include_inactive) const {
        std::vector<GameObject*> all;
        world.each_object([&](GameObject& o) { all.push_back(&o); }, include_inactive);
        return all;
    }

    // What the lookups must answer, from a walk of the scene.
    void expect_lookups_match_a_walk() const {
        // Both walks are taken afresh on each call, since the pointers go stale once a step
        // destroys something.
        const std::vector<GameObject*> active = walk(false);
        const std::vector<GameObject*> all = walk(true);
        for (const char* name : kNames) {
            GameObject* first = nullptr;
            for (GameObject* o : active)
                if (!first && o->name() == name) first = o;
            EXPECT_EQ(world.find(name), first) << "find " << name;
            // Inactive ones too, an active one first.
            GameObject* any = first;
            // The search starts from the active match, so an inactive object counts only when no
            // active one has the name. With an inactive "a" ahead of an active "a", the answer is
            // still the active one.
            for (GameObject* o : all)
                if (!any && o->name() == name) any = o;
            EXPECT_EQ(world.first_of(world.index().named(name), World::Among::active_first), any) << name;
        }
        for (const char* tag : kTags) {
            std::vector<GameObject*> tagged;
            for (GameObject* o : active)
                if (o->tag() == tag) tagged.push_back(o);
            // Comparing vectors checks the order as well as the members, so an index that holds
            // the right objects in the wrong order fails here.
            EXPECT_EQ(world.find_all_with_tag(tag), tagged) << "tag " << tag;
            EXPECT_EQ(world.find_with_tag(tag), tagged.empty() ? nullptr : tagged.front()) << "tag " << tag;
        }
        std::vector<LookupProbe*> probes;
        // One object can hold several probes. The expected order is by object first, then by the
        // order get_components gives within that object.
        for (GameObject* o : active)
            for (LookupProbe* p : o->get_components<LookupProbe>()) probes.push_back(p);
        EXPECT_EQ(world.find_all<LookupProbe>(), probes);
        EXPECT_EQ(world.find_first<LookupProbe>(), probes.empty() ? nullptr : probes.front());
        // By the exact type name, as scripts ask ("@LookupSubProbe").
        Component* sub = nullptr;
        for (GameObject* o : active)
            if (!sub) sub = o->get_component("LookupSubProbe");
        EXPECT_EQ(world.first_component(world.index().of_type_name("LookupSubProbe"), World::Among::active), sub);
    }
};

TEST_F(WorldLookupTest, FollowEveryChangeInHierarchyOrder) {
    // The fixed seed makes each run take the same steps, so a step number in a failure message can
    // be reproduced.
    std::mt19937 rng(7);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::vector<Ref<GameObject>> made;
    auto some_object = [&]() -> GameObject* {
        // Refs of destroyed objects stay in the list and give null here. After eight misses the
        // result is null even if a live object remains, so callers must handle null.
        for (int tries = 0; tries < 8 && !made.empty(); ++tries)
            if (GameObject* o = made[pick(made.size())].get()) return o;
        return nullptr;
    };
    for (int step = 0; step < 1500; ++step) {
        GameObject* o = some_object();
        // Without a live object the other cases have nothing to act on, so the step creates one.
        switch (o ? pick(11) : 0) {
            case 0: {
                GameObject* parent = pick(3) == 0 ? nullptr : some_object();
                made.emplace_back(world.create(kNames[pick(3)], parent ? &parent->transform() : nullptr));
                break;
            }
            case 1: o->set_name(kNames[pick(3)]); break;
            case 2: o->set_tag(kTags[pick(3)]); break;
            case 3: o->set_active(!o->active_self()); break;
            case 4: {
                GameObject* parent = pick(3) == 0 ? nullptr : some_object();
                o->transform().set_parent(parent ? &parent->transform() : nullptr);
                break;
            }
            case 5:
                if (pick(2))
                    o->add_component<LookupProbe>();
                else
                    o->add_component<LookupSubProbe>();
                break;
            case 6:
                if (auto* p = o->get_component<LookupProbe>()) world.destroy_now(p);
                break;
            case 7: world.destroy_now(o); break;
            case 8: world.dont_destroy_on_load(o); break;
            case 9: {  // to the end of its siblings
                // The parent has to be read before detaching, because the object no longer has one
                // afterwards.
                Transform* parent = o->transform().parent();
                o->transform().set_parent(nullptr);
                if (parent) o->transform().set_parent(parent);
                break;
            }
            case 10:
                // This destruction is deferred, so a frame is run to carry it out before the
                // lookups are compared.
                world.destroy(o);
                world.frame(1.0f / 60.0f);
                break;
        }
        expect_lookups_match_a_walk();
        // A failed EXPECT does not end the test. Stopping here names the first step that broke the
        // index, before later steps repeat the same failure.
        if (::testing::Test::HasFailure()) FAIL() << "after step " << step;
    }
}

TEST_F(WorldLookupTest, ObjectsBeingBuiltOrInAnotherSceneAreNotFound) {
    // The staged object gets its name, tag and component before it is placed, so place has to make
    // all three findable at once.
    GameObject* staged = world.create_in(world.staging(), "a", nullptr);
    staged->set_tag("red");
    staged->add_component<LookupProbe>();
    EXPECT_EQ(world.find("a"), nullptr);
    EXPECT_EQ(world.find_with_tag("red"), nullptr);
    EXPECT_EQ(world.find_first<LookupProbe>(), nullptr);
    world.place(staged, world.active_scene(), nullptr);
    EXPECT_EQ(world.find("a"), staged);
    EXPECT_EQ(world.find_with_tag("red"), staged);
    EXPECT_EQ(world.find_first<LookupProbe>(), staged->get_component<LookupProbe>());
}

}  // namespace
}  // namespace furrow
