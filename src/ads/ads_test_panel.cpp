/*
 * Runs ad operations by name on the shared ad object, asks for a rewarded video with itself as
 * requester, and copies the end of the ad log into a text each frame.
 */
#include "ads/ads_test_panel.hpp"

#include <algorithm>

#include "ads/ads_manager.hpp"
#include "platform/ad_networks/ad_log.hpp"
#include "platform/ui/text.hpp"

namespace furrow {

void AdsTestPanel::Call(const std::string& method) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        ad_log_error("ads test: there is no ad object in this run");
        return;
    }
    call_method(*ads, method);
}

void AdsTestPanel::ShowRewardedVideo() {
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowVantaRewardedAd(*this);
    else
        ad_log_error("ads test: there is no ad object in this run");
}

void AdsTestPanel::rewarded_video_ended(bool finished) {
    ad_log_info(finished ? "ads test: the reward is earned" : "ads test: no reward");
}

void AdsTestPanel::on_frame() {
    Text* text = LogText.get();
    if (!text) return;
    const auto& lines = ad_log_lines();
    // Clamped before the cast, since a negative Lines would become a huge unsigned count.
    std::size_t shown = static_cast<std::size_t>(std::max(0, Lines));
    std::string out;
    // The comparison keeps the unsigned subtraction from wrapping. With Lines at 10, a log of 25
    // starts at index 15; a log of 4 starts at 0 and gets six line breaks added below.
    std::size_t first = lines.size() > shown ? lines.size() - shown : 0;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (i > first) out += '\n';
        out += lines[i];
    }
    // Texts are centred in their box: empty lines below keep the log reading from the top.
    for (std::size_t i = lines.size() - first; i < shown; ++i) out += '\n';
    text->text = out;
}

void AdsTestPanel::fields(FieldVisitor& v) {
    v("LogText", LogText);
    v("Lines", Lines);
}

void AdsTestPanel::methods(MethodTable<AdsTestPanel>& m) {
    m.add("Call", &AdsTestPanel::Call);
    m.add("ShowRewardedVideo", &AdsTestPanel::ShowRewardedVideo);
}

}  // namespace furrow
