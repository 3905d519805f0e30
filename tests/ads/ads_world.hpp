#pragma once
// A world of the ad tests: the fixture scenes of tests/fixtures/ads (with their own ad
// configuration), the run's ad object and its simulated networks, and what the ad log says.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "app/game_types.hpp"
#include "platform/ad_networks/ad_log.hpp"
#include "platform/ad_networks/simulated_ad_network.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {

class AdsWorld : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    AdsWorld() {
        register_game_types();
        log_set_echo(false);
        log_clear();
        ad_log_clear();
    }
    ~AdsWorld() override { log_set_echo(true); }

    /// Loads a fixture scene and runs until its first frame is done.
    void enter(const char* scene) {
        w.load_scene(scene);
        w.frame(kDt);
        w.frame(kDt);
        ASSERT_EQ(w.active_scene().name(), scene);
        ASSERT_NE(AdsManager::Instance(), nullptr);
    }
    AdsManager& ads() { return *AdsManager::Instance(); }
    SimulatedAdNetwork& net(const std::string& name) {
        GameObject* child = w.find_path("AdsManager/" + name, true);
        EXPECT_NE(child, nullptr) << name;
        return *child->get_component<SimulatedAdNetwork>();
    }
    void fill_all(const char* fill) {
        for (const char* n : {"AdMob", "AppLovin", "IronSource", "VantaAds"}) net(n).Fill = fill;
    }

    /// Frames of 1/60 s until scaled time has grown by `seconds`.
    void advance(double seconds) {
        double target = w.time().time + seconds;
        while (w.time().time + 1e-9 < target) w.frame(kDt);
    }

    /// The networks whose interstitials were shown, in order, from the ad log.
    static std::vector<std::string> served() {
        std::vector<std::string> out;
        const std::string prefix = "ad shown: ";
        for (const std::string& line : ad_log_lines()) {
            if (line.rfind(prefix, 0) != 0) continue;
            std::size_t space = line.find(' ', prefix.size());
            if (line.compare(space, 14, " interstitial ") == 0)
                out.push_back(line.substr(prefix.size(), space - prefix.size()));
        }
        return out;
    }
    /// Debug-log lines containing `text`.
    static int log_count(const std::string& text) {
        int n = 0;
        for (const LogLine& l : log_lines()) n += l.text.find(text) != std::string::npos;
        return n;
    }

    World w{FURROW_TEST_FIXTURES "/ads"};
};

}  // namespace furrow
