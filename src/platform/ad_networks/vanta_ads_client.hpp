#pragma once
// The Vanta Ads client as the game uses it: placements by name (interstitials, the rewarded
// video, a banner) and a listener told when a placement is ready, starts and finishes. A phone
// build puts the vendor's SDK behind this. Listener calls arrive on the main thread between frames.

#include <string>

namespace furrow {

class VantaAdsListener {
public:
    enum class ShowResult { failed, skipped, finished };

    virtual ~VantaAdsListener() = default;
    virtual void vanta_ads_ready(const std::string& placement) = 0;
    virtual void vanta_ads_error(const std::string& message) = 0;
    virtual void vanta_ads_started(const std::string& placement) = 0;
    virtual void vanta_ads_finished(const std::string& placement, ShowResult result) = 0;
};

/// "failed", "skipped" or "finished".
const char* show_result_name(VantaAdsListener::ShowResult result);
/// The result a name spells; false for anything else.
bool parse_show_result(const std::string& name, VantaAdsListener::ShowResult& result);

class VantaAdsClient {
public:
    enum class BannerPosition { top_center };

    virtual ~VantaAdsClient() = default;

    /// The listener stays registered until it is removed; the client never owns it.
    virtual void add_listener(VantaAdsListener& listener) = 0;
    virtual void remove_listener(VantaAdsListener& listener) = 0;
    virtual void initialize(const std::string& game_id, bool test_mode) = 0;
    virtual void load(const std::string& placement) = 0;
    virtual bool is_ready(const std::string& placement) = 0;
    /// Shows an interstitial or rewarded placement; the listener hears how it ends.
    virtual void show(const std::string& placement) = 0;
    virtual void set_banner_position(BannerPosition position) = 0;
    virtual void show_banner(const std::string& placement) = 0;
};

}  // namespace furrow
