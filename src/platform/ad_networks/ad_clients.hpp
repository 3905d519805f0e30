#pragma once
// The ad network clients of a build, as one bundle: AdMob, AppLovin, IronSource, Vanta Ads and
// Google Play Games. This build connects simulated clients (simulated_ad_clients.cpp); a phone
// build connects the vendors' SDKs behind the same interfaces.

#include <memory>
#include <string>

#include "platform/ad_networks/admob_client.hpp"
#include "platform/ad_networks/applovin_client.hpp"
#include "platform/ad_networks/iron_source_client.hpp"
#include "platform/ad_networks/play_games_client.hpp"
#include "platform/ad_networks/vanta_ads_client.hpp"

namespace furrow {

class GameObject;

/// What the clients need beyond the operations' own arguments.
struct AdClientSetup {
    /// AdMob's app id (a phone build's manifest entry; no operation passes it).
    std::string admob_app_id;
    /// The Vanta Ads placement that plays as a rewarded video (the others are interstitials),
    /// as the vendor's dashboard would say.
    std::string vanta_rewarded_placement;
};

struct AdClients {
    std::unique_ptr<AdMobClient> admob;
    std::unique_ptr<AppLovinClient> applovin;
    std::unique_ptr<IronSourceClient> iron_source;
    std::unique_ptr<VantaAdsClient> vanta_ads;
    std::unique_ptr<PlayGamesClient> play_games;

    /// True once connected (every client present).
    explicit operator bool() const { return admob && applovin && iron_source && vanta_ads && play_games; }
};

/// Connects this build's clients for the ad object `host`. The simulated networks are the
/// children "AdMob", "AppLovin", "IronSource" and "VantaAds" of `host`, each carrying a
/// SimulatedAdNetwork; children of those names already there are used as they are.
AdClients connect_ad_clients(GameObject& host, const AdClientSetup& setup);

/// Clients that serve nothing: no ad is ever ready, every show and banner does nothing.
AdClients disconnected_ad_clients();

}  // namespace furrow
