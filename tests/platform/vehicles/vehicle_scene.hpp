#pragma once
// A tiny scene for the vehicle tests: written to a temporary asset folder whose prefabs are the
// game's own (so the machines are the ones the game drives), loaded, and stepped at the physics
// step, one step a frame.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow::vehicle_test {

constexpr float kStep = 0.02f;

inline int steps_in(float seconds) { return static_cast<int>(std::lround(seconds / kStep)); }

class VehicleScene {
public:
    /// `objects` is the JSON list of the scene's objects (without the brackets).
    explicit VehicleScene(const std::string& objects) {
        log_set_echo(false);
        static int serial = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("furrow_vehicles_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directory_symlink(std::filesystem::path(FURROW_ASSET_DIR) / "prefabs", dir_ / "prefabs");
        std::ofstream(dir_ / "scenes" / "Test.json") << "{\"objects\": [" << objects << "]}";
        world_ = std::make_unique<World>(dir_);
        log_clear();
        world_->load_scene("Test");
        world_->frame(kStep);  // the scene comes in at the end of this frame
    }
    ~VehicleScene() {
        world_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    World& world() { return *world_; }
    GameObject& find(const std::string& path) {
        GameObject* o = world_->find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    /// Frames of one physics step each.
    void run(float seconds) {
        for (int i = 0, n = steps_in(seconds); i < n; ++i) world_->frame(kStep);
    }
    template <class Each>
    void run(float seconds, Each&& each) {
        for (int i = 0, n = steps_in(seconds); i < n; ++i) {
            world_->frame(kStep);
            each();
        }
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<World> world_;
};

/// Flat ground, 2 km square, and the objects given.
inline std::string on_flat_ground(const std::string& objects) {
    return R"({"name": "Ground", "components": [{"type": "TerrainCollider", "size": [2000, 2000]}]}, )" + objects;
}

}  // namespace furrow::vehicle_test
