// Scene and prefab files past the loader's bounds (nesting, object count, file size), written by
// the test as a hostile user might: each load fails at once with one clear message and the
// running scene stays. The JSON reader's own messages for numbers and bytes it cannot take.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include "platform/json_file.hpp"
#include "platform/log.hpp"
#include "platform/scene_builder.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Puts oversized scene and prefab files on disk, loads them into a world that already runs a small
// scene, and separately feeds texts straight to the JSON reader. A generator returns a map from
// relative path to file text, and kBounds pairs it with the pieces its error must contain.
// SceneBoundsTest writes those files, loads "Yard", clears the log, loads "Bound" and compares.
// JsonTextTest matches pieces in the same way against the string that parse_json_text fills, and
// the last test reads a text exactly at the depth bound.
std::string repeated(const std::string& piece, int n) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

// A value nested 100,000 deep.
std::map<std::string, std::string> deep_value() {
    // The brackets come to about 200 KB, far below the size bound, so depth is what must stop this
    // file.
    return {{"scenes/Bound.json", "{\"objects\": [{\"name\": \"Crate\", \"comment\": " + repeated("[", 100000) +
                                      repeated("]", 100000) + "}]}"}};
}

// 4,000 children, each inside the one before.
std::map<std::string, std::string> nested_children() {
    // A child adds two levels, its object and its "children" array, on top of two for the root and
    // "objects". Child 63 ends at level 128, and the object of child 64 is level 129.
    return {{"scenes/Bound.json", "{\"objects\": [" + repeated("{\"name\": \"Crate\", \"children\": [", 4000) +
                                      repeated("]}", 4000) + "]}"}};
}

// Prefabs 70 deep, each holding an instance of the next: no file nests deeply, the objects do.
std::map<std::string, std::string> prefab_tower() {
    std::map<std::string, std::string> files{{"prefabs/floor0.json", "{\"name\": \"Floor\"}"}};
    for (int k = 1; k < 70; ++k)
        files["prefabs/floor" + std::to_string(k) + ".json"] =
            "{\"name\": \"Floor\", \"children\": [{\"name\": \"Floor\", \"prefab\": \"floor" + std::to_string(k - 1) + "\"}]}";
    // Crate is itself the instance of floor69, so it and the 69 floors below it make a chain of 70
    // objects, past the bound of 64.
    files["scenes/Bound.json"] = "{\"objects\": [{\"name\": \"Crate\", \"prefab\": \"floor69\"}]}";
    return files;
}

// Rows of rows: each repeat is small, together they are 90,000 objects.
std::map<std::string, std::string> repeats_of_repeats() {
    // Neither count comes near 50,000 by itself, so a check on single repeats would let this
    // through; the bound has to hold for the product.
    return {{"scenes/Bound.json",
             "{\"objects\": [{\"name\": \"Crate\", \"repeat\": {\"count\": 300}, "
             "\"children\": [{\"name\": \"Plant\", \"repeat\": {\"count\": 300}}]}]}"}};
}

// A prefab used 40 times in a prefab used 40 times in ...: a few bytes of file, millions of objects.
std::map<std::string, std::string> prefab_fan_out() {
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += std::string(i ? ", " : "") + "{\"name\": \"B" + std::to_string(i) + "\", \"prefab\": \"PREFAB\"}";
    auto holding = [&](const std::string& inner) {
        std::string s = forty;
        // The loop ends because inner never contains "PREFAB"; a name that did would be found
        // again and replaced forever.
        for (std::size_t p; (p = s.find("PREFAB")) != std::string::npos;) s.replace(p, 6, inner);
        return "{\"name\": \"Box\", \"children\": [" + s + "]}";
    };
    // The objects multiply by 40 at each step: box1 holds 40 boxes, box2 adds 1,600, box3 64,000
    // and box4 2,560,000. The tree is just five objects deep, so the count must stop it, not the
    // nesting bound.
    return {{"prefabs/box0.json", "{\"name\": \"Box\"}"},
            {"prefabs/box1.json", holding("box0")},
            {"prefabs/box2.json", holding("box1")},
            {"prefabs/box3.json", holding("box2")},
            {"prefabs/box4.json", holding("box3")},
            {"scenes/Bound.json", "{\"objects\": [{\"name\": \"Crate\", \"prefab\": \"box4\"}]}"}};
}

std::map<std::string, std::string> huge_file() {
    // The spaces alone fill the allowed size and the 15 characters around them go past it. The
    // text is otherwise valid JSON, so size is the sole reason to refuse it.
    return {{"scenes/Bound.json", "{\"objects\": []" + std::string(kMaxJsonFileBytes, ' ') + "}"}};
}

struct BoundCase {
    const char* name;
    // A function and not the text itself, so that the large strings are built when a row runs and
    // not when the table is set up.
    std::map<std::string, std::string> (*files)();
    std::vector<std::string> named;
};
// GoogleTest prints a parameter through this operator; without it the report would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const BoundCase& c) { return os << c.name; }

// The pieces leave out what may vary: "Crate (" fits whichever copy of the row is named, and
// "Crate/B" whichever of the forty boxes.
const BoundCase kBounds[] = {
    {"DeepValue", deep_value, {"Bound.json:1:", "nested deeper than 128 levels"}},
    {"NestedChildren", nested_children, {"Bound.json:1:", "nested deeper than 128 levels"}},
    {"PrefabTower", prefab_tower, {"Bound.json", "Crate/Floor/Floor", "nest deeper than 64 levels"}},
    {"RepeatsOfRepeats", repeats_of_repeats, {"Bound.json", "Crate (", "Plant", "at most 50000 objects"}},
    {"PrefabFanOut", prefab_fan_out, {"Bound.json", "Crate/B", "at most 50000 objects"}},
    {"HugeFile", huge_file, {"Bound.json", "larger than 16 MiB"}},
};

class SceneBoundsTest : public ::testing::TestWithParam<BoundCase> {
protected:
    void SetUp() override {
        log_set_echo(false);
        dir = fs::temp_directory_path() / ("furrow_scene_bounds_" + std::to_string(::getpid()));
        // Rows run in one process get the same folder name, so files left behind by another row
        // must not mix with this one's.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "prefabs");
        std::ofstream(dir / "scenes" / "Yard.json") << R"({"objects": [{"name": "Yard"}]})";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(SceneBoundsTest, FailsWithOneMessageAndTheRunningSceneStays) {
    const BoundCase& c = GetParam();
    // Opening a stream does not create folders, so a generator may use just the two that SetUp
    // made, scenes and prefabs.
    for (const auto& [path, text] : c.files()) std::ofstream(dir / path, std::ios::binary) << text;
    World world(dir);
    world.load_scene("Yard");
    world.frame(1.0f / 60);
    ASSERT_EQ(world.active_scene().name(), "Yard");
    // Drops whatever loading Yard logged, so that the errors counted below belong to the second
    // load.
    log_clear();

    world.load_scene("Bound");
    world.frame(1.0f / 60);
    std::vector<std::string> errors;
    for (const LogLine& l : log_lines())
        if (l.level == LogLevel::error) errors.push_back(l.text);
    // Must stop the test on failure, since errors[0] is read from here on.
    ASSERT_EQ(errors.size(), 1u);
    for (const std::string& piece : c.named) EXPECT_NE(errors[0].find(piece), std::string::npos) << piece << " in: " << errors[0];
    EXPECT_LT(errors[0].size(), 1000u) << "one line, not a dump";
    EXPECT_EQ(world.active_scene().name(), "Yard");
    EXPECT_NE(world.find("Yard"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SceneBuilder, SceneBoundsTest, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the JSON reader ---------------------------------------------------------------------------

struct TextCase {
    const char* name;
    std::string text;
    std::vector<std::string> named;
};
std::ostream& operator<<(std::ostream& os, const TextCase& c) { return os << c.name; }

const TextCase kTexts[] = {
    {"Overflow", "{\"a\": [1,\n 1e999]}", {"t.json:2:", "number overflow", "1e999"}},
    {"NegativeOverflow", "[-1e400]", {"t.json:1:", "number overflow"}},
    {"DeepObjects", repeated("{\"a\": ", 129) + "1" + repeated("}", 129), {"t.json:1:", "nested deeper than 128"}},
    // The parser quotes what it read: bytes that are not UTF-8 are written out, not echoed.
    {"BadBytes", "{\"a\": \"\xff\xfe\"}", {"t.json:1:", "\\xff"}},
};

class JsonTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonTextTest, IsOneMessageWithThePlace) {
    const TextCase& c = GetParam();
    Json out;
    std::string error;
    ASSERT_FALSE(parse_json_text(c.text, "t.json", out, error));
    for (const std::string& piece : c.named) EXPECT_NE(error.find(piece), std::string::npos) << piece << " in: " << error;
    EXPECT_EQ(error.find('\xff'), std::string::npos);
}

// The row's name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(SceneBuilder, JsonTextTest, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonText, NestingUpToTheBoundReads) {
    Json out;
    std::string error;
    std::string text = repeated("[", static_cast<int>(kMaxJsonDepth)) + repeated("]", static_cast<int>(kMaxJsonDepth));
    ASSERT_TRUE(parse_json_text(text, "t.json", out, error)) << error;
    std::size_t depth = 0;
    // Follows the first element inwards. The innermost array is empty and has no element 0, so it
    // is counted first and the loop then leaves before stepping into it.
    for (const Json* j = &out; j->is_array(); j = &(*j)[0]) {
        ++depth;
        if (j->empty()) break;
    }
    EXPECT_EQ(depth, kMaxJsonDepth);
    // Keys, numbers of every kind and duplicates read as before.
    ASSERT_TRUE(parse_json_text(R"({"i": -3, "u": 18446744073709551615, "f": 2.5, "s": "é", "n": null, "i": 4})", "t.json", out, error));
    // "i" appears twice in the text, and the later value, 4, replaces -3.
    EXPECT_EQ(out["i"], 4);
    // The value is 2^64 - 1, the largest a 64-bit unsigned number holds; it does not fit a signed
    // one.
    EXPECT_TRUE(out["u"].is_number_unsigned());
    EXPECT_EQ(out["f"], 2.5);
    EXPECT_EQ(out["s"], "é");
    EXPECT_TRUE(out["n"].is_null());
}

}  // namespace
}  // namespace furrow
