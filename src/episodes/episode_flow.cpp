#include "episodes/episode_flow.hpp"

#include <charconv>
#include <string>

#include "ads/ads_manager.hpp"
#include "core/preference_keys.hpp"
#include "platform/world.hpp"

namespace furrow {

int current_episode() { return prefs().get_int(kCurrentEpisode, 0); }

int episode_number(std::string_view scene) {
    constexpr std::string_view prefix = "Episode";
    if (!scene.starts_with(prefix) || scene.size() == prefix.size() || scene[prefix.size()] == '0') return 0;
    int n = 0;
    auto [end, error] = std::from_chars(scene.data() + prefix.size(), scene.data() + scene.size(), n);
    return error == std::errc() && end == scene.data() + scene.size() && n > 0 ? n : 0;
}

std::shared_ptr<AsyncLoad> hand_off_outcome(std::string_view outcome, int earning) {
    // The load of the results scene a hand-off started; the run it ends is over once the load
    // is done (the episode scene is gone) or has failed.
    static std::weak_ptr<AsyncLoad> under_way;
    if (auto load = under_way.lock(); load && !load->is_done && !load->failed) return nullptr;
    prefs().set_string(kGameOver, std::string(outcome));
    prefs().set_int(kEarning, earning);
    if (outcome == kMissionCompleted) prefs().set_int(kTotalEarning, prefs().get_int(kTotalEarning, 0) + earning);
    auto load = world().load_scene_async(std::string(kResultsScene));
    under_way = load;
    return load;
}

void request_interstitial() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAdsInCounter();
}

}  // namespace furrow
