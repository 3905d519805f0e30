// Materials and mesh renderers: the shared material changes every renderer that uses it, a
// renderer's own copy changes that renderer only, and both survive field writes and copies.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "platform/component_fields.hpp"
#include "platform/log.hpp"
#include "platform/render_model/camera.hpp"
#include "platform/render_model/material_definition.hpp"
#include "platform/render_model/material_library.hpp"
#include "platform/render_model/mesh_renderer.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

const Color kGold{0.85f, 0.7f, 0.25f, 1.0f};
const Color kRed{0.8f, 0.1f, 0.1f, 1.0f};

class Materials : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        log_clear();
        // The library is reached without a world and so is not tied to one. Without clearing it,
        // "Red" or "Undefined" from one test would still be defined in the next, where a name may
        // have to be missing.
        materials().clear();
        world_ = std::make_unique<World>();
        materials().define("Wheat", kGold);
    }
    void TearDown() override { materials().clear(); }

    // The reference points at a component owned by world_, so it must not be used once world_ is
    // reset or replaced.
    MeshRenderer& stalk(const std::string& name) {
        auto* r = world_->create(name)->add_component<MeshRenderer>();
        r->mesh = "wheat";
        r->set_shared_material("Wheat");
        return *r;
    }

    std::unique_ptr<World> world_;
};

TEST_F(Materials, SharedChangesReachEveryUserAndOwnCopiesOnlyTheirOwner) {
    MeshRenderer& a = stalk("Stalk (1)");
    MeshRenderer& b = stalk("Stalk (2)");
    // Compares addresses, not values: both renderers hand out the same library object, which is
    // why the write through a below also shows on b.
    EXPECT_EQ(&a.shared_material(), &b.shared_material());

    a.shared_material().color = kRed;
    EXPECT_EQ(a.drawn_material().color, kRed);
    EXPECT_EQ(b.drawn_material().color, kRed);

    // The own copy starts as the shared one and leaves it alone.
    a.material().color.a = 0.5f;
    // Asking for material() gave a its copy, and the alpha write landed there: a draws red at 0.5,
    // while b and the library keep red at 1.
    EXPECT_TRUE(a.has_own_material());
    EXPECT_FALSE(b.has_own_material());
    EXPECT_EQ(a.drawn_material().color, (Color{kRed.r, kRed.g, kRed.b, 0.5f}));
    EXPECT_TRUE(a.drawn_material().transparent());
    EXPECT_EQ(b.drawn_material().color, kRed);
    EXPECT_EQ(materials().get("Wheat").color, kRed);

    // Later shared changes pass the copy by; choosing a shared material again drops it.
    materials().get("Wheat").color = kGold;
    // The copy still holds red's 0.8 although the library's entry has moved on to gold's 0.85.
    EXPECT_FLOAT_EQ(a.drawn_material().color.r, kRed.r);
    EXPECT_EQ(b.drawn_material().color, kGold);
    a.set_shared_material("Wheat");
    EXPECT_FALSE(a.has_own_material());
    EXPECT_EQ(a.drawn_material().color, kGold);
}

TEST_F(Materials, SwitchingTheSharedMaterialByName) {
    materials().define("Red", kRed);
    MeshRenderer& a = stalk("Stalk");
    a.set_shared_material("Red");
    EXPECT_EQ(a.drawn_material().color, kRed);
    EXPECT_TRUE(call_method(a, "SetSharedMaterial", std::string("Wheat")));
    EXPECT_EQ(a.drawn_material().color, kGold);
    // A name the library lacks draws plain white until someone defines it.
    a.set_shared_material("Undefined");
    EXPECT_EQ(a.drawn_material().color, (Color{1, 1, 1, 1}));
    // The renderer is not told about the definition and does not choose the name again, so a name
    // that was missing when it was set must still be found later.
    materials().define("Undefined", kRed);
    EXPECT_EQ(a.drawn_material().color, kRed);
}

TEST_F(Materials, FieldWritesActAsABehaviourWould) {
    MeshRenderer& a = stalk("Stalk");
    // None of the fields written here refers to an object, so the resolver can answer null.
    auto resolve = [](std::string_view) -> GameObject* { return nullptr; };
    struct Case {
        const char* field;
        Json value;
        bool own;
        Color color;
    };
    // The rows run in order on one renderer, and each starts from what the last one left. White at
    // 0.25 goes to a new copy, dropping the copy shows gold again, and the next copy starts from
    // that gold. "Other" is not defined, so the last row ends in plain white. Moving a row changes
    // what the later ones should expect.
    const Case cases[] = {
        {"color", Json{1, 1, 1, 0.25}, true, {1, 1, 1, 0.25f}},  // writes go to the own copy
        {"material", "Wheat", true, {1, 1, 1, 0.25f}},            // the same name changes nothing
        {"own_material", false, false, kGold},
        {"own_material", true, true, kGold},
        {"texture", "straw", true, kGold},
        {"material", "Other", false, {1, 1, 1, 1}},  // another name drops the copy
    };
    for (const Case& c : cases) {
        // An empty string means the write succeeded; otherwise the text is the error. The test
        // stops at a failure because later rows build on this write.
        ASSERT_EQ(write_field(a, c.field, c.value, resolve), "") << c.field;
        EXPECT_EQ(a.has_own_material(), c.own) << c.field << " " << c.value.dump();
        EXPECT_EQ(a.drawn_material().color, c.color) << c.field << " " << c.value.dump();
    }
    EXPECT_EQ(materials().get("Wheat").color, kGold) << "no write reached the shared material";
    EXPECT_EQ(materials().get("Wheat").texture, "");
}

TEST_F(Materials, ACopyGetsItsOwnMaterialToo) {
    MeshRenderer& a = stalk("Stalk");
    a.material().color = kRed;
    a.material().texture = "straw";
    MeshRenderer* copy = world_->instantiate(a.game_object())->get_component<MeshRenderer>();
    ASSERT_TRUE(copy->has_own_material());
    EXPECT_EQ(copy->drawn_material().color, kRed);
    EXPECT_EQ(copy->drawn_material().texture, "straw");
    // A write to the copy must leave the source red, which shows that instantiating duplicated the
    // own material instead of sharing it between the two renderers.
    copy->material().color = kGold;
    EXPECT_EQ(a.drawn_material().color, kRed);
    EXPECT_EQ(copy->shared_material_name(), "Wheat");
}

TEST_F(Materials, ADefinitionSetsTheSharedMaterialWhenItsObjectLoads) {
    MeshRenderer& a = stalk("Stalk");
    a.shared_material().color = kRed;  // changed during play
    GameObject* palette = world_->create("Palette");
    // Switched off before the component is added, so that its fields can be filled in before they
    // count: the stalk stays red until the object turns active.
    palette->set_active(false);
    auto* d = palette->add_component<MaterialDefinition>();
    d->material = "Wheat";
    d->color = {0.9f, 0.8f, 0.3f, 1.0f};
    d->texture = "straw";
    EXPECT_EQ(a.drawn_material().color, kRed);
    palette->set_active(true);
    EXPECT_EQ(a.drawn_material().color, d->color);
    EXPECT_EQ(a.drawn_material().texture, "straw");
}

// A scene file carries its palette, its renderers and its camera.
TEST_F(Materials, ASceneFileCarriesItsPalette) {
    auto dir = std::filesystem::temp_directory_path() / ("furrow_palette_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene loads.
    std::ofstream(dir / "scenes" / "Field.json") << R"({"objects": [
        {"name": "Palette", "components": [{"type": "MaterialDefinition", "material": "Soil", "color": "#5a3c28"},
                                           {"type": "MaterialDefinition", "material": "Glass", "color": [0.6, 0.8, 1, 0.4]}]},
        {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [50, 0, 50], "material": "Soil",
                                           "cast_shadows": false}]},
        {"name": "Cab", "components": [{"type": "MeshRenderer", "material": "Glass", "color": [0.6, 0.8, 1, 0.2]}]},
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "field_of_view": 50, "depth": 1}]}
    ]})";
    // The fixture's world goes before the next one is built, so that main_camera and
    // active_camera, called below without a world, are asked while just one exists.
    world_.reset();
    {
        World w(dir);
        w.load_scene("Field");
        w.frame(1.0f / 60.0f);
        auto* ground = w.find("Ground")->get_component<MeshRenderer>();
        // The hex form is read as bytes over 255: 0x5a is 90, which gives about 0.353.
        EXPECT_NEAR(ground->drawn_material().color.r, 0x5a / 255.0f, 1e-6f);
        EXPECT_FALSE(ground->cast_shadows);
        EXPECT_TRUE(is_mesh_kind(ground->mesh));
        auto* cab = w.find("Cab")->get_component<MeshRenderer>();
        EXPECT_TRUE(cab->has_own_material());
        // The cab names Glass and then sets a colour, so its 0.2 alpha goes to an own copy and the
        // shared Glass keeps the 0.4 from the palette.
        EXPECT_FLOAT_EQ(cab->drawn_material().color.a, 0.2f);
        EXPECT_FLOAT_EQ(materials().get("Glass").color.a, 0.4f);
        ASSERT_NE(main_camera(), nullptr);
        EXPECT_EQ(active_camera(), main_camera());
        EXPECT_FLOAT_EQ(active_camera()->field_of_view, 50.0f);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace furrow
