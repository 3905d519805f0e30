// Every scene of the build loads: its JSON is well formed, every component type, field and
// reference resolves, and every wired UI event names an operation its target really has.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_types.hpp"
#include "platform/log.hpp"
#include "platform/scene_builder.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

TEST(AllScenes, EveryBuildSceneBuildsWithoutError) {
    log_set_echo(false);
    register_game_types();
    World world;
    std::filesystem::path dir = world.asset_dir() / "scenes";
    int scenes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        ++scenes;
        std::string name = entry.path().stem().string();
        SceneBuilder builder(world, name, entry.path());
        std::string error;
        EXPECT_TRUE(builder.build_all(error)) << error;
    }
    EXPECT_GT(scenes, 0);
}

TEST(AllScenes, EveryBuildSceneRunsItsFirstSecondWithoutErrors) {
    log_set_echo(false);
    register_game_types();
    World world;
    for (const auto& entry : std::filesystem::directory_iterator(world.asset_dir() / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::string name = entry.path().stem().string();
        log_clear();
        world.load_scene(name);
        for (int i = 0; i < 60; ++i) world.frame(1.0f / 60.0f);
        for (const LogLine& line : log_lines())
            EXPECT_NE(line.level, LogLevel::error) << name << ": " << line.text;
    }
}

}  // namespace
}  // namespace furrow
