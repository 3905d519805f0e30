// The trigger that removes "cutter" objects: bodies falling into it, one tagged, one not.

#include <gtest/gtest.h>

#include "tasks/harvest_scene.hpp"

namespace furrow {
namespace {

class CollosionTest : public ::testing::Test, public HarvestScene {};

TEST_F(CollosionTest, RemovesOnlyWhatIsTaggedCutter) {
    load(0, "Companions");
    auto drop = [&](const char* name, const char* tag, float z) {
        GameObject* o = w.create(name);
        o->set_tag(tag);
        o->transform().set_position({0, 3, z});
        o->add_component<RigidBody>();
        o->add_component<SphereCollider>()->radius = 0.2f;
        return o;
    };
    drop("Blade", "cutter", -0.5f);
    drop("Sack", "Untagged", 0.5f);
    advance(0.3);
    EXPECT_NE(w.find("Blade"), nullptr);  // still falling towards the pit
    advance(1.0);
    EXPECT_EQ(w.find_path("Blade", true), nullptr);
    EXPECT_NE(w.find("Sack"), nullptr);
}

}  // namespace
}  // namespace furrow
