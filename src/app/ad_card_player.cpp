/*
 * Plays or closes an ad's card and records how a rewarded video ended.
 */
#include "app/ad_card_player.hpp"

#include "app/input_recorder.hpp"
#include "platform/ad_networks/simulated_ad_network.hpp"

namespace furrow {

void play_ad_card(SimulatedAdNetwork& ad, float real_seconds, InputRecorder* recorder) {
    // Read before advancing: once the card has ended its name is empty and no longer tells a
    // video.
    bool video = ad.Card == "rewarded";
    ad.advance_card(real_seconds);
    if (video && ad.Card.empty() && recorder) recorder->call(ad.game_object(), "SimulatedAdNetwork", "FinishAd");
}

void close_ad_card(SimulatedAdNetwork& ad, InputRecorder* recorder) {
    if (ad.Card == "rewarded" && recorder) recorder->call(ad.game_object(), "SimulatedAdNetwork", "CloseAd");
    ad.CloseAd();
}

}  // namespace furrow
