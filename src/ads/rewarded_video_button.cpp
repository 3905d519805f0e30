/*
 * Turns a press into either an immediate payment or a request for a video whose end pays later.
 */
#include "ads/rewarded_video_button.hpp"

#include "ads/ads_manager.hpp"

namespace furrow {

void RewardedVideoButton::ShowRewardedVideo() {
    if (waiting) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads || ads->isAdsRemoved || ads->ads_off()) {
        OnRewarded.invoke();
        return;
    }
    // Set before the request goes out, so an answer given during the call itself still leaves it
    // false.
    waiting = true;
    ads->ShowVantaRewardedAd(*this);
}

void RewardedVideoButton::rewarded_video_ended(bool finished) {
    waiting = false;
    if (finished) OnRewarded.invoke();
}

void RewardedVideoButton::fields(FieldVisitor& v) {
    v("OnRewarded", OnRewarded);
    v("waiting", waiting);
}

void RewardedVideoButton::methods(MethodTable<RewardedVideoButton>& m) {
    m.add("ShowRewardedVideo", &RewardedVideoButton::ShowRewardedVideo);
}

}  // namespace furrow
