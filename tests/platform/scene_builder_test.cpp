// Scene files: what a fixture scene builds (nested children, poses, field values, references by
// absolute and relative path, prefabs with overrides, rows and grids, UI event wiring), and every
// kind of broken file failing with one message that names the file, the object and the field
// while the running scene stays.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/component_fields.hpp"
#include "platform/log.hpp"
#include "platform/scene_builder.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

class BuildProbe : public Behaviour {
    FURROW_TYPE(BuildProbe)

public:
    int count = 0;
    float speed = 1.0f;
    std::string note;
    bool flag = false;
    Vec3 offset{0.0f};
    Color tint{1.0f};
    std::vector<int> numbers;
    Ref<GameObject> target;
    Ref<BuildProbe> peer;
    Ref<Transform> anchor;
    std::vector<Ref<GameObject>> items;
    UiEvent on_press;

    int presses = 0;
    Ref<GameObject> picked;

    void Press() { ++presses; }
    void Add(int n) { count += n; }
    void Rename(const std::string& s) { note = s; }
    void Scale(float f) { speed *= f; }
    void Pick(GameObject* o) { picked = o; }

    void fields(FieldVisitor& v) override {
        v("count", count);
        v("speed", speed);
        v("note", note);
        v("flag", flag);
        v("offset", offset);
        v("tint", tint);
        v("numbers", numbers);
        v("target", target);
        v("peer", peer);
        v("anchor", anchor);
        v("items", items);
        v("on_press", on_press);
    }
    static void methods(MethodTable<BuildProbe>& m) {
        m.add("Press", &BuildProbe::Press);
        m.add("Add", &BuildProbe::Add);
        m.add("Rename", &BuildProbe::Rename);
        m.add("Scale", &BuildProbe::Scale);
        m.add("Pick", &BuildProbe::Pick);
    }
};

void expect_vec_near(const Vec3& actual, const Vec3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
    EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

std::vector<std::string> error_lines() {
    std::vector<std::string> out;
    for (const LogLine& l : log_lines())
        if (l.level == LogLevel::error) out.push_back(l.text);
    return out;
}

class SceneBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        log_clear();
        TypeRegistry::instance().add<BuildProbe>();
        world.load_scene("Farm");
        world.frame(1.0f / 60);
        ASSERT_EQ(world.active_scene().name(), "Farm") << (error_lines().empty() ? "" : error_lines().front());
        ASSERT_TRUE(error_lines().empty()) << error_lines().front();
    }
    GameObject& at(const std::string& path) {
        GameObject* o = world.find_path(path, true);
        if (!o) ADD_FAILURE() << "no object at " << path;
        return o ? *o : *world.find_path("Farm", true);
    }
    BuildProbe& probe(const std::string& path) {
        BuildProbe* p = at(path).get_component<BuildProbe>();
        if (!p) ADD_FAILURE() << "no BuildProbe on " << path;
        return *p;
    }
    static std::vector<std::string> names(const std::vector<GameObject*>& objects) {
        std::vector<std::string> out;
        for (GameObject* o : objects) out.push_back(o->name());
        return out;
    }
    static std::vector<std::string> child_names(const GameObject& o) {
        std::vector<std::string> out;
        for (Transform* c : o.transform().children()) out.push_back(c->game_object().name());
        return out;
    }

    World world{FURROW_TEST_FIXTURES "/assets"};
};

TEST_F(SceneBuilderTest, BuildsNestedObjectsWithTheirSettingsAndPoses) {
    EXPECT_EQ(names(world.active_scene().roots()),
              (std::vector<std::string>{"Farm", "Field", "Fence (0)", "Fence (1)", "Fence (2)", "Fence (3)", "RedTractor",
                                        "BlueTractor", "BigCrate", "Canvas"}));
    GameObject& farm = at("Farm");
    EXPECT_EQ(farm.tag(), "Farm");
    EXPECT_EQ(farm.layer(), 3);
    EXPECT_EQ(child_names(farm), (std::vector<std::string>{"Barn", "Silo"}));
    EXPECT_EQ(at("Farm/Barn/Loft").tag(), "Storage");
    EXPECT_EQ(at("Field").tag(), "Untagged");

    // The farm faces +X at (10, 0, 0): its barn, 2 ahead, is at (12, 0, 0), twice the size.
    expect_vec_near(farm.transform().euler_angles(), {0, 90, 0});
    expect_vec_near(at("Farm/Barn").transform().position(), {12, 0, 0});
    expect_vec_near(at("Farm/Barn").transform().lossy_scale(), {2, 2, 2});
    expect_vec_near(at("Farm/Silo").transform().position(), {8, 0, 0});

    // Active flags: the loft is off, and so only it and what is below it are inactive.
    EXPECT_FALSE(at("Farm/Barn/Loft").active_self());
    EXPECT_FALSE(at("Farm/Barn/Loft").active_in_hierarchy());
    EXPECT_TRUE(at("Farm/Barn").active_in_hierarchy());
    EXPECT_EQ(world.find("Loft"), nullptr);
    EXPECT_FALSE(probe("Farm/Silo").enabled());
    EXPECT_TRUE(probe("Farm").enabled());
}

TEST_F(SceneBuilderTest, ReadsEveryKindOfFieldValue) {
    BuildProbe& p = probe("Farm");
    EXPECT_EQ(p.count, 3);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.note, "main");
    EXPECT_TRUE(p.flag);
    expect_vec_near(p.offset, {1, 2, 3});
    EXPECT_NEAR(p.tint.r, 1.0f, 1e-6f);
    EXPECT_NEAR(p.tint.g, 128.0f / 255, 1e-6f);
    EXPECT_NEAR(p.tint.b, 0.0f, 1e-6f);
    EXPECT_NEAR(p.tint.a, 128.0f / 255, 1e-6f);
    EXPECT_EQ(p.numbers, (std::vector<int>{4, 5, 6}));
    // Fields a file leaves out keep their defaults.
    BuildProbe& barn = probe("Farm/Barn");
    EXPECT_EQ(barn.count, 0);
    EXPECT_FLOAT_EQ(barn.speed, 1.0f);
    EXPECT_TRUE(barn.numbers.empty());
}

TEST_F(SceneBuilderTest, ResolvesReferencesByAbsoluteAndRelativePath) {
    BuildProbe& farm = probe("Farm");
    EXPECT_EQ(farm.target.get(), &at("Field/Plot (4)"));
    EXPECT_EQ(farm.peer.get(), &probe("Farm/Barn"));
    EXPECT_EQ(farm.anchor.get(), &at("Farm/Silo").transform());
    ASSERT_EQ(farm.items.size(), 3u);
    EXPECT_EQ(farm.items[0].get(), &at("Field/Plot (0)"));
    EXPECT_EQ(farm.items[1].get(), &at("Farm/Barn/Loft")) << "inactive objects can be referenced";
    EXPECT_FALSE(farm.items[2]);

    BuildProbe& barn = probe("Farm/Barn");
    EXPECT_EQ(barn.peer.get(), &farm);                                // ".."
    EXPECT_EQ(barn.target.get(), &at("Farm/Barn/Loft"));              // "./Loft"
    EXPECT_EQ(barn.anchor.get(), &at("Farm/Silo").transform());       // "../Silo"
    EXPECT_EQ(probe("Farm/Silo").target.get(), &at("Farm/Silo"));     // "."
    EXPECT_EQ(probe("Field/Plot (5)").target.get(), &at("Field/Plot (0)"));  // a repeated sibling
    EXPECT_FALSE(farm.picked);
}

TEST_F(SceneBuilderTest, PrefabInstancesTakeTheirOverrides) {
    GameObject& red = at("RedTractor");
    // From the prefab chain machine ← tractor, then the instance's keys on top.
    EXPECT_EQ(red.tag(), "Vehicle");
    EXPECT_EQ(red.layer(), 8);
    expect_vec_near(red.transform().local_scale(), {1.5f, 1.5f, 1.5f});
    expect_vec_near(red.transform().position(), {0, 0, 5});
    EXPECT_EQ(child_names(red), (std::vector<std::string>{"Cab", "Wheels", "Trailer"}));
    ASSERT_EQ(red.get_components<BuildProbe>().size(), 1u) << "components of one type merge";
    BuildProbe& p = probe("RedTractor");
    EXPECT_FLOAT_EQ(p.speed, 9.0f);
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(p.note, "red");
    EXPECT_EQ(p.target.get(), &at("RedTractor/Cab"));

    // A prefab inside a prefab, with its own pose on top.
    GameObject& wheel = at("RedTractor/Wheels/FrontLeft");
    expect_vec_near(wheel.transform().local_scale(), {0.5f, 0.5f, 0.5f});
    expect_vec_near(wheel.transform().local_position(), {-1, 0, 1});
    EXPECT_EQ(probe("RedTractor/Wheels/FrontLeft").note, "wheel");
    EXPECT_EQ(probe("RedTractor/Wheels/FrontRight").peer.get(), &p);

    // Another instance of the same prefab: its own relative references, its own override.
    GameObject& blue = at("BlueTractor");
    EXPECT_EQ(blue.tag(), "Spare");
    EXPECT_EQ(child_names(blue), (std::vector<std::string>{"Cab", "Wheels"}));
    EXPECT_EQ(probe("BlueTractor").note, "stock");
    EXPECT_EQ(probe("BlueTractor").target.get(), &at("BlueTractor/Cab"));
    EXPECT_EQ(probe("BlueTractor/Wheels/FrontLeft").peer.get(), &probe("BlueTractor"));

    // An instance may hold another instance of its own prefab: that is no cycle.
    EXPECT_EQ(at("BigCrate").tag(), "Box");
    EXPECT_EQ(at("BigCrate/SmallCrate").tag(), "Box");
    expect_vec_near(at("BigCrate/SmallCrate").transform().lossy_scale(), {1, 1, 1});
}

TEST_F(SceneBuilderTest, InstancesChangeRemoveAndReplaceTheirPrefabsChildren) {
    world.load_scene("Overrides");
    world.frame(1.0f / 60);
    ASSERT_EQ(world.active_scene().name(), "Overrides") << (error_lines().empty() ? "" : error_lines().front());

    // A child of the prefab's name merges where it stands; a new name is added after the prefab's
    // children; "remove" takes children out, also inside a nested instance; an override reaches
    // the nested instance's child by path, and one on a repeated child changes all its copies.
    EXPECT_EQ(child_names(at("Changed")), (std::vector<std::string>{"Seat", "Lamp", "Post (0)", "Post (1)", "Extra"}));
    expect_vec_near(at("Changed/Lamp").transform().local_position(), {0, 4, 0});
    ASSERT_EQ(at("Changed/Lamp").get_components<BuildProbe>().size(), 1u);
    EXPECT_EQ(probe("Changed/Lamp").note, "lit");
    EXPECT_EQ(probe("Changed/Lamp").count, 1) << "fields the instance leaves out keep the prefab's value";
    EXPECT_EQ(at("Changed/Extra").tag(), "Added");
    EXPECT_EQ(child_names(at("Changed/Seat")), (std::vector<std::string>{"RidingPoint"}));
    GameObject& point = at("Changed/Seat/RidingPoint");
    expect_vec_near(point.transform().local_position(), {-3, 1, 0});
    EXPECT_EQ(point.tag(), "Point");
    EXPECT_FLOAT_EQ(probe("Changed/Seat/RidingPoint").speed, 2.0f);
    EXPECT_EQ(probe("Changed/Seat/RidingPoint").count, 4);
    EXPECT_EQ(probe("Changed").target.get(), &point);
    expect_vec_near(at("Changed/Post (1)").transform().local_position(), {0, 0, 2});

    // Another instance of the same prefab is untouched by the first one's changes.
    EXPECT_EQ(child_names(at("Stock")), (std::vector<std::string>{"Seat", "Lamp", "Smoke", "Post (0)", "Post (1)", "Post (2)"}));
    EXPECT_EQ(child_names(at("Stock/Seat")), (std::vector<std::string>{"RidingPoint", "Cushion"}));
    expect_vec_near(at("Stock/Seat/RidingPoint").transform().local_position(), {-2, 1, 0});
    EXPECT_EQ(probe("Stock/Seat/RidingPoint").count, 0);
    EXPECT_EQ(probe("Stock/Lamp").note, "lamp");

    // Removed, then added under the same name: a new child, last in the list.
    EXPECT_EQ(child_names(at("Replaced")), (std::vector<std::string>{"Seat", "Smoke", "Post (0)", "Post (1)", "Post (2)", "Lamp"}));
    EXPECT_EQ(at("Replaced/Lamp").tag(), "New");
    EXPECT_EQ(at("Replaced/Lamp").get_component<BuildProbe>(), nullptr);

    // The nested form of children reaches the same depth as a path.
    EXPECT_EQ(at("Nested/Seat/RidingPoint").tag(), "Deep");
    EXPECT_FLOAT_EQ(probe("Nested/Seat/RidingPoint").speed, 2.0f);
    EXPECT_EQ(at("Nested/Seat").transform().child_count(), 2);

    // A prefab made of another with overrides of its own, and an instance overriding it again.
    expect_vec_near(at("Low/Seat/RidingPoint").transform().local_position(), {-2, 0, 0});
    EXPECT_EQ(at("Low/Seat/RidingPoint").tag(), "Low");
    EXPECT_FALSE(at("Low/Lamp").active_self());
    EXPECT_EQ(at("Low").tag(), "Rig");
}

TEST_F(SceneBuilderTest, InstanceComponentsBeyondThePrefabsAreAdded) {
    world.load_scene("Overrides");
    world.frame(1.0f / 60);
    ASSERT_EQ(world.active_scene().name(), "Overrides") << (error_lines().empty() ? "" : error_lines().front());
    // A prefab with no components, and one with fewer than the instance lists of a type: the
    // first merges, the others are added in order.
    auto counts = [](const GameObject& o) {
        std::vector<int> out;
        for (BuildProbe* p : o.get_components<BuildProbe>()) out.push_back(p->count);
        return out;
    };
    EXPECT_EQ(counts(at("Grown")), (std::vector<int>{1, 2}));
    EXPECT_EQ(counts(at("Merged")), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(at("Merged").get_components<BuildProbe>().front()->note, "own");
}

TEST_F(SceneBuilderTest, RepeatBuildsRowsAndGrids) {
    GameObject& field = at("Field");
    ASSERT_EQ(field.transform().child_count(), 6);
    // Columns first: k = row * columns + column, at base + column * step + row * row_step.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            int k = row * 3 + col;
            GameObject& plot = at("Field/Plot (" + std::to_string(k) + ")");
            SCOPED_TRACE(plot.name());
            EXPECT_EQ(field.transform().child(k), &plot.transform());
            expect_vec_near(plot.transform().local_position(), Vec3(1, 0, 1) + Vec3(2.0f * col, 0, 3.0f * row));
            EXPECT_EQ(plot.tag(), "Plot");
            EXPECT_EQ(probe(object_path(plot)).peer.get(), &probe("Farm"));
        }
    EXPECT_EQ(world.find_all_with_tag("Plot").size(), 6u);
    for (int k = 0; k < 4; ++k)
        expect_vec_near(at("Fence (" + std::to_string(k) + ")").transform().position(), {0, 0, 1.5f * k});
}

TEST_F(SceneBuilderTest, UiEventsCallTheWiredMethods) {
    BuildProbe& button = probe("Canvas/PauseButton");
    ASSERT_EQ(button.on_press.listeners.size(), 6u);
    ASSERT_FALSE(at("Farm/Barn/Loft").active_self());
    button.on_press.invoke(Value(2.0f));  // the event's own value goes where no argument is fixed
    EXPECT_TRUE(at("Farm/Barn/Loft").active_self());  // a listener on the object itself
    EXPECT_EQ(probe("Farm").count, 5);
    EXPECT_EQ(probe("Farm/Barn").note, "paused");
    EXPECT_EQ(button.presses, 1);
    EXPECT_FLOAT_EQ(probe("Canvas").speed, 2.0f);
    EXPECT_EQ(probe("RedTractor").picked.get(), &at("Farm/Silo"));
    EXPECT_TRUE(error_lines().empty()) << error_lines().front();

    // A listener whose target is gone is logged and skipped; the others still run.
    world.destroy_now(&at("Farm/Barn"));
    button.on_press.invoke();
    EXPECT_EQ(probe("Farm").count, 7);
    EXPECT_EQ(button.presses, 2);
    EXPECT_EQ(error_lines().size(), 2u);  // the barn's rename and its loft's SetActive
}

TEST_F(SceneBuilderTest, ObjectPathNamesTheChainFromTheRoot) {
    EXPECT_EQ(object_path(at("Farm/Barn/Loft")), "Farm/Barn/Loft");
    EXPECT_EQ(object_path(at("Canvas")), "Canvas");
}

// ---- broken files ------------------------------------------------------------------------------

struct BrokenCase {
    const char* scene;
    std::vector<std::string> named;  // what the one message must name: file and place, object, field
};
std::ostream& operator<<(std::ostream& os, const BrokenCase& c) { return os << c.scene; }

const BrokenCase kBroken[] = {
    {"BrokenJson", {"BrokenJson.json:3:22:"}},  // a comma before "}"
    {"BrokenTopKey", {"BrokenTopKey.json", "lights"}},
    {"BrokenObjectKey", {"BrokenObjectKey.json", "Crate/Lid", "colour"}},
    {"BrokenPosition", {"BrokenPosition.json", "Crate", "position"}},
    {"BrokenType", {"BrokenType.json", "Crate/Lid", "Sprinkler"}},
    {"BrokenField", {"BrokenField.json", "Crate", "BuildProbe", "speeed"}},
    {"BrokenKind", {"BrokenKind.json", "Crate", "count", "three"}},
    {"BrokenListKind", {"BrokenListKind.json", "Crate", "numbers[1]", "two"}},
    {"BrokenEnabled", {"BrokenEnabled.json", "Crate", "enabled"}},
    {"BrokenRef", {"BrokenRef.json", "Crate", "target", "Crate/Nowhere"}},
    {"BrokenRelativeRef", {"BrokenRelativeRef.json", "Crate", "target", "../Up"}},
    {"BrokenRefType", {"BrokenRefType.json", "Crate", "peer", "Shelf", "BuildProbe"}},
    {"BrokenEvent", {"BrokenEvent.json", "Crate", "on_press[1]", "Explode"}},
    {"BrokenEventTarget", {"BrokenEventTarget.json", "Crate", "on_press[0]", "Barn"}},
    {"BrokenEventArg", {"BrokenEventArg.json", "Crate", "on_press[0]", "lots"}},
    {"BrokenEventArgKind", {"BrokenEventArgKind.json", "Crate", "on_press[0]", "arg", "[1,2]"}},
    {"BrokenEventObjectArg", {"BrokenEventObjectArg.json", "Crate", "on_press[0]", "arg", "Crate/Nowhere"}},
    {"BrokenSetActive", {"BrokenSetActive.json", "Crate", "on_press[0]", "SetActive", "true or false"}},
    {"BrokenPrefab", {"BrokenPrefab.json", "Crate/Harvester", "prefab", "combine"}},
    {"BrokenPrefabCycle", {"BrokenPrefabCycle.json", "Crate", "prefab", "loop_a", "loop_b"}},
    {"BrokenPrefabChildCycle", {"BrokenPrefabChildCycle.json", "Crate/Egg", "prefab", "nest"}},
    {"BrokenInPrefab", {"BrokenInPrefab.json", "Crate", "BuildProbe", "colour"}},
    {"BrokenPrefabKey", {"BrokenPrefabKey.json", "Crate/Cart", "wheels"}},
    {"BrokenDeep", {"BrokenDeep.json", "Crate/Lid/Latch", "flag", "7"}},
    // Overrides name what they change, and a name that is not there is an error, never an addition.
    {"BrokenOverrideName", {"BrokenOverrideName.json", "Crate/Rig", "override 'Seat/Saddle'", "no child 'Saddle'"}},
    {"BrokenRemoveName", {"BrokenRemoveName.json", "Crate/Rig", "remove 'Chimney'", "no child 'Chimney'"}},
    {"BrokenOverridePrefab", {"BrokenOverridePrefab.json", "Crate/Lamp", "override 'Lamp'", "\"prefab\""}},
    {"BrokenOverrideKind", {"BrokenOverrideKind.json", "Crate/Lamp", "override 'Lamp'", "expected an object", "3"}},
    {"BrokenOverridePlain", {"BrokenOverridePlain.json", "Crate", "\"override\" is for prefab instances"}},
    {"BrokenOverrideInPrefab", {"BrokenOverrideInPrefab.json", "Crate", "override 'Lantern'", "no child 'Lantern'"}},
    {"BrokenOverrideCycle", {"BrokenOverrideCycle.json", "Crate/Egg", "prefab 'nest' includes itself"}},
    {"BrokenComponentShape", {"BrokenComponentShape.json", "Crate", "component needs a \"type\"", "5"}},
    // Every number is read within its field's range.
    {"BrokenHugeNumber", {"BrokenHugeNumber.json:3:", "number overflow", "1e999"}},
    {"BrokenFloatRange", {"BrokenFloatRange.json", "Crate", "speed", "out of a float's range", "1e+39"}},
    {"BrokenIntRange", {"BrokenIntRange.json", "Crate", "count", "out of a whole number's range", "4294967297"}},
    {"BrokenFlagRange", {"BrokenFlagRange.json", "Crate", "flag", "4294967297"}},
    {"BrokenListRange", {"BrokenListRange.json", "Crate", "numbers[1]", "-4294967297"}},
    {"BrokenColorRange", {"BrokenColorRange.json", "Crate", "tint"}},
    {"BrokenPositionRange", {"BrokenPositionRange.json", "Crate", "position", "1e+39"}},
    {"BrokenLayer", {"BrokenLayer.json", "Crate", "layer", "32"}},
    {"BrokenEventArgRange", {"BrokenEventArgRange.json", "Crate", "on_press[0]", "arg", "3000000000"}},
    {"BrokenRepeatCount", {"BrokenRepeatCount.json", "Crate/Plot", "repeat", "[1000,1000]", "50000"}},
    {"BrokenRepeatCountRange", {"BrokenRepeatCountRange.json", "Crate/Plot", "repeat", "4294967297"}},
    {"BrokenNesting", {"BrokenNesting.json:2:", "nested deeper than 128"}},
};

// A scene loaded again is built from what the first load read, as long as its file and the
// prefabs it uses stay as they were; a changed file (a new size, or the same size written later)
// is read again, and so is a file that failed to build once it is mended.
TEST(ScenePlans, ALoadAgainBuildsTheSameUntilAFileChanges) {
    log_set_echo(false);
    log_clear();
    TypeRegistry::instance().add<BuildProbe>();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("furrow_scene_plans_" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    auto write = [](const fs::path& file, const std::string& text) { std::ofstream(file) << text; };
    auto later = [](const fs::path& file) { fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2)); };
    const fs::path scene = dir / "scenes" / "Shed.json";
    const fs::path crate = dir / "prefabs" / "crate.json";
    write(crate, R"({"name": "Crate", "components": [{"type": "BuildProbe", "count": 1}]})");
    write(scene, R"({"objects": [{"name": "Shed", "children": [{"name": "A", "prefab": "crate"}]}]})");

    World world(dir);
    auto load = [&]() -> int {
        world.load_scene("Shed");
        world.frame(1.0f / 60);
        GameObject* a = world.find_path("Shed/A", true);
        return a && a->get_component<BuildProbe>() ? a->get_component<BuildProbe>()->count : -1;
    };
    EXPECT_EQ(load(), 1);
    world.find_path("Shed/A", true)->get_component<BuildProbe>()->count = 5;  // the built objects are the scene's own
    EXPECT_EQ(load(), 1);

    write(crate, R"({"name": "Crate", "components": [{"type": "BuildProbe", "count": 2}]})");  // the same size
    later(crate);
    EXPECT_EQ(load(), 2) << "a prefab written later is read again";

    write(scene, R"({"objects": [{"name": "Shed", "children": [{"name": "A", "prefab": "crate",
                     "components": [{"type": "BuildProbe", "count": 30}]}]}]})");
    EXPECT_EQ(load(), 30) << "a scene file of another size is read again";

    write(scene, R"({"objects": [{"name": "Shed", "children": [{"name": "A", "prefab": "crat"}]}]})");
    log_clear();
    world.load_scene("Shed");
    world.frame(1.0f / 60);
    EXPECT_EQ(world.failed_scene_loads(), 1u);
    EXPECT_EQ(error_lines().size(), 1u);
    write(scene, R"({"objects": [{"name": "Shed", "children": [{"name": "A", "prefab": "crate"}]}]})");
    later(scene);
    EXPECT_EQ(load(), 2) << "mended, it loads";
    fs::remove_all(dir);
}

// Every object of the loaded scenes with its own settings, pose and components' fields, references
// as paths: two builds that agree here made the same scene.
Json scene_dump(World& world) {
    Json dump = Json::array();
    world.each_object([&](GameObject& o) {
        Json j = object_to_json(o);
        j["path"] = object_path(o);
        for (const auto& c : o.components()) j["components"].push_back({{"type", c->type_name()}, {"fields", fields_to_json(*c)}});
        dump.push_back(std::move(j));
    }, true);
    return dump;
}

// A copy of the fixture assets in a folder of its own, so that its plans are read afresh.
std::filesystem::path fresh_assets(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("furrow_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(FURROW_TEST_FIXTURES "/assets", dir, fs::copy_options::recursive);
    return dir;
}

// A build from the kept plan copies what the first build read from the files (every kind of
// field, references by absolute and relative path, lists, UI events with their arguments, the
// enabled flag, tags, layers, poses, prefabs and rows), and makes the same scene.
TEST(ScenePlans, ABuildFromTheKeptPlanMakesWhatTheFilesMake) {
    log_set_echo(false);
    log_clear();
    TypeRegistry::instance().add<BuildProbe>();
    const std::filesystem::path dir = fresh_assets("kept_plan_builds");
    World world(dir);
    auto load = [&] {
        world.load_scene("Farm");
        world.frame(1.0f / 60);
        EXPECT_EQ(world.active_scene().name(), "Farm");
        return scene_dump(world);
    };
    const Json from_files = load();
    ASSERT_GT(from_files.size(), 20u);
    world.find_path("Farm", true)->get_component<BuildProbe>()->numbers.clear();  // the scene's own, not the plan's
    const Json from_plan = load();
    EXPECT_EQ(from_plan, from_files) << "first build:\n" << from_files.dump(1) << "\nbuilt again:\n" << from_plan.dump(1);
    BuildProbe* button = world.find_path("Canvas/PauseButton", true)->get_component<BuildProbe>();
    ASSERT_EQ(button->on_press.listeners.size(), 6u);
    button->on_press.invoke();
    EXPECT_EQ(world.find_path("Farm", true)->get_component<BuildProbe>()->count, 5) << "wired to this build's objects";
    EXPECT_EQ(world.find_path("RedTractor", true)->get_component<BuildProbe>()->picked.get(), world.find_path("Farm/Silo", true));
    EXPECT_TRUE(error_lines().empty()) << error_lines().front();
    std::filesystem::remove_all(dir);
}

// A component whose field list is not the same from one object to the next (here every other one
// visits its fields the other way round) is read from its JSON, not from what another one recorded.
class ShiftingFields : public Behaviour {
    FURROW_TYPE(ShiftingFields)

public:
    inline static int made = 0;
    const bool reversed = made++ % 2 == 1;
    int first = 0;
    int second = 0;
    void fields(FieldVisitor& v) override {
        if (reversed) v("second", second);
        v("first", first);
        if (!reversed) v("second", second);
    }
};

TEST(ScenePlans, AComponentWhoseFieldsDifferFromTheRecordIsReadFromItsFile) {
    log_set_echo(false);
    log_clear();
    TypeRegistry::instance().add<ShiftingFields>();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("furrow_shifting_fields_" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Shed.json")
        << R"({"objects": [{"name": "Shed", "components": [{"type": "ShiftingFields", "first": 1, "second": 2}]}]})";
    World world(dir);
    for (int load = 0; load < 4; ++load) {
        world.load_scene("Shed");
        world.frame(1.0f / 60);
        ShiftingFields* s = world.find_path("Shed", true)->get_component<ShiftingFields>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->first, 1) << "load " << load;
        EXPECT_EQ(s->second, 2) << "load " << load;
    }
    EXPECT_TRUE(error_lines().empty()) << error_lines().front();
    fs::remove_all(dir);
}

class BrokenSceneTest : public SceneBuilderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, FailsWithOneMessageAndTheRunningSceneStays) {
    const BrokenCase& c = GetParam();
    Ref<GameObject> farm(&at("Farm"));
    std::size_t objects = ObjectDb::live_count();
    std::size_t behaviours = world.behaviour_count();
    log_clear();

    ASSERT_TRUE(world.has_scene(c.scene));
    world.load_scene(c.scene);
    world.frame(1.0f / 60);

    std::vector<std::string> errors = error_lines();
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors[0] + "\n" + errors[1]);
    for (const std::string& piece : c.named) EXPECT_NE(errors[0].find(piece), std::string::npos) << piece << " in: " << errors[0];
    EXPECT_EQ(world.active_scene().name(), "Farm");
    EXPECT_TRUE(farm);
    EXPECT_TRUE(farm->active_in_hierarchy());
    EXPECT_EQ(world.find("Crate"), nullptr);
    EXPECT_EQ(ObjectDb::live_count(), objects) << "the half-built scene went away";
    EXPECT_EQ(world.behaviour_count(), behaviours);
}

INSTANTIATE_TEST_SUITE_P(SceneBuilder, BrokenSceneTest, ::testing::ValuesIn(kBroken));

}  // namespace
}  // namespace furrow
