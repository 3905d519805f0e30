/*
 * Starts the ad networks and puts interstitials, a banner and rewarded videos on screen through
 * them. The first instance to load becomes the shared one and runs MyStart; networks() reads the
 * configuration, fills the ids and connects the clients for whichever method needs them first. An
 * interstitial request goes through rotate to a show sequence that polls one network. A shown ad
 * of the rotation schedules its network's reload, while a give-up goes back to rotate, until the
 * Vanta Ads step ends the chain. The banner and the rotation test isAdsRemoved again after a wait,
 * because ads can be removed in between.
 */
#include "ads/ads_manager.hpp"

#include <exception>
#include <functional>

#include "ads/ads_config.hpp"
#include "ads/game_ids.hpp"
#include "ads/rewarded_video_requester.hpp"
#include "core/preference_keys.hpp"
#include "platform/ad_networks/ad_log.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Between two readiness tests of an interstitial, and of the Vanta Ads banner.
constexpr float kAttemptSeconds = 0.1f;
constexpr float kBannerAttemptSeconds = 0.5f;
// From a shown interstitial to its network's reload.
constexpr float kReloadSeconds = 3.0f;

}  // namespace

// An instance that already is the shared one passes both tests, so loading it again does not run
// MyStart a second time.
void AdsManager::on_load() {
    // The first ad object serves the whole run; a later copy (a scene loaded again) removes itself
    // and leaves the first one's state alone.
    if (!adsInitializer) {
        adsInitializer = Ref<AdsManager>(this);
        MyStart();
    } else if (adsInitializer.get() != this) {
        world().destroy(&game_object());
    }
    world().dont_destroy_on_load(&game_object());
}

// A surplus copy is destroyed too, so the shared reference is cleared only by the instance it
// names. networks_ is tested directly because networks() would read the configuration and connect
// the clients just to remove a listener that was never added.
void AdsManager::on_destroy() {
    if (adsInitializer.get() == this) adsInitializer.reset();
    if (networks_) networks_.vanta_ads->remove_listener(*this);
}

void AdsManager::on_application_pause(bool paused) { OnApplicationPause(paused ? 1 : 0); }

// Connects on the first call and returns the same clients afterwards. Callers that test ads_off_
// must call this first, since the flag is settled only here.
AdClients& AdsManager::networks() {
    if (networks_) return networks_;
    std::string error;
    if (auto config = load_ads_config(ads_config_file(world().asset_dir()), error)) {
        // Must come before the connection: appId and rewarded_vanta_ads are handed to the clients
        // on the next line and may still be empty in the scene.
        apply(*config);
        networks_ = connect_ad_clients(game_object(), {appId, rewarded_vanta_ads});
    } else {
        ad_log_error("ads are off for this run: " + error);
        ads_off_ = true;
        networks_ = disconnected_ad_clients();
    }
    return networks_;
}

// Ids and placements the scene left empty take the configured ones; the keys are the
// configuration's alone.
void AdsManager::apply(const AdsConfig& c) {
    auto fill = [](std::string& field, const std::string& value) {
        if (field.empty()) field = value;
    };
    fill(vantaId, c.vanta_game_id);
    // Either side can switch test mode on, and neither can switch it off: a scene value of true
    // stays true when the configuration says false.
    vantaTestMode = vantaTestMode || c.vanta_test_mode;
    fill(non_rewarded_vanta_ads, c.vanta_interstitial_placement);
    fill(my_non_rewarded_vanta_ads, c.vanta_second_interstitial_placement);
    fill(adUnitIdInterstitial1, c.admob_interstitial_unit_1);
    fill(adUnitIdInterstitial2, c.admob_interstitial_unit_2);
    fill(rewarded_vanta_ads, c.vanta_rewarded_placement);
    fill(appId, c.admob_app_id);
    fill(adUnitIdBanner, c.admob_banner_unit);
    fill(banner_vanta_ads, c.vanta_banner_placement);
    IronSource_appKey = c.iron_source_app_key;
    AppLovin_SDK_KEY = c.applovin_sdk_key;
    GameIds::admobBannerId = c.game_ids_admob_banner;
    GameIds::admobInterstitialId = c.game_ids_admob_interstitial;
    GameIds::vantaId = c.game_ids_vanta_id;
    GameIds::rateusUrl = c.game_ids_rate_us_url;
}

// The first call to networks() also fills the ids and keys, so it has to precede every use of them
// below. Each network is initialised before its first load. Of the two AdMob slots only slot 1 is
// loaded here.
void AdsManager::MyStart() {
    AdClients& n = networks();
    n.admob->initialize([] {});
    n.vanta_ads->add_listener(*this);
    n.vanta_ads->initialize(vantaId, vantaTestMode);
    n.iron_source->init(IronSource_appKey);
    n.applovin->set_sdk_key(AppLovin_SDK_KEY);
    n.applovin->initialize();
    n.applovin->preload_interstitial();
    LoadAdmobInterstitialRequest01();
    n.vanta_ads->load(non_rewarded_vanta_ads);
    n.iron_source->load_interstitial();
    // The stored preference carries the removal of ads over from an earlier run. Returning here
    // leaves bannerView at 0 on a first start, so no AdMob banner exists that a later event could
    // show.
    if (prefs().get_int(kRemoveAds, 0) == 1) {
        isAdsRemoved = true;
        HideAllTypeOfBannerAds();
        return;
    }
    bannerNetwork_id = 0;
    ShowAdmobBannerRequest();
}

// ---- interstitials ---------------------------------------------------------------------------

void AdsManager::ShowInterstitialAdsInCounter() {
    if (isAdsRemoved) return;
    ++interstitialRequests;
    // Called for its effect on ads_off_, which stays false until the configuration has been tried.
    // The request is counted before this, so it counts even when ads turn out to be off.
    networks();
    if (ads_off_) return;
    rotate();
}

// Takes the step at currentAdCounter: 0, 3 and 5 are IronSource, 1 and 4 AppLovin, 2 AdMob slot 1,
// and 6 Vanta Ads, which wraps the counter to 0. A give-up calls this again, so a request that
// starts at 4 with no ad ready tries AppLovin, IronSource and Vanta Ads, then stops, because the
// Vanta Ads sequence has no give-up. The test of isAdsRemoved is repeated here for give-ups that
// arrive after ads were removed.
void AdsManager::rotate() {
    if (isAdsRemoved) return;
    try {
        int k = currentAdCounter;
        // Moved on before the sequence starts, so that a give-up finds the next step and an
        // exception caught below does not leave the rotation on the failing network. Any value
        // outside 0..5, even a negative one written by name, lands in the default case and is put
        // back to 0.
        currentAdCounter = k + 1;
        switch (k) {
            case 0:
            case 3:
            case 5: start_sequence(ShowIronSourceInterstitialAdsWhenReady()); break;
            case 1:
            case 4: ShowAppLovinInterstitial(); break;
            case 2: start_sequence(ShowAdmobInterstitialAds01WhenReady()); break;
            default:
                currentAdCounter = 0;
                start_sequence(ShowVantaAdWhenReady01());
                break;
        }
    } catch (const std::exception& e) {
        ad_log_error(e.what());
    }
}

// Every show sequence has this shape: its first test inside the call that starts it, then tests
// 0.1 s of game time apart while the counter is below the limit and no ad is ready; the show and
// its after-show action, or the give-up; the counter back to 0.
Sequence AdsManager::show_when_ready(ShowSteps steps) {
    // AppLovin and IronSource begin afresh. For the others the count goes on from its present
    // value: a second AdMob sequence started while the first stands at 12 continues from 12, as
    // both use the same counter.
    if (steps.reset_first) steps.counter = 0;
    // With a limit of 20 the tests run at counts 0 to 19. After the twentieth failure comes one
    // more wait, then the count is 20 and the sequence gives up without testing again, about 2 s
    // after it began. A limit of 0 gives up without any test. The steps are held by value in the
    // coroutine, but counter and limit refer to outside variables that must outlive the wait.
    while (steps.counter < steps.limit && !steps.ready()) {
        ++steps.counter;
        co_await seconds(kAttemptSeconds);
    }
    // A count below the limit means the loop ended because ready() was true, with no wait since
    // that test.
    if (steps.counter < steps.limit)
        steps.show();
    else if (steps.give_up)
        steps.give_up();
    // The AdMob and Vanta Ads sequences do not reset at their start, so they depend on this line
    // to get their full number of tests next time.
    steps.counter = 0;
}

// The argument 3 selects IronSource in reload_after_delay. Giving up requests no load; it only
// passes the request on to the next step of the rotation.
Sequence AdsManager::ShowIronSourceInterstitialAdsWhenReady() {
    return show_when_ready({ironSourceAdWaitCounter, IronSourceAdsMaxWait, true,
                            [this] { return networks().iron_source->is_interstitial_ready(); },
                            [this] {
                                networks().iron_source->show_interstitial();
                                LoadAllTypesOfAdsWithDelay(3);
                            },
                            [this] { rotate(); }});
}

Sequence AdsManager::ShowAppLovinInterstitialAdsWhenReady() {
    return show_when_ready({appLovinAdWaitCounter, AppLovinAdsMaxWait, true,
                            [this] { return networks().applovin->has_preloaded_interstitial(); },
                            [this] {
                                networks().applovin->show_interstitial();
                                LoadAllTypesOfAdsWithDelay(2);
                            },
                            [this] { rotate(); }});
}

// The lambdas read interstitial1 at each test, not once at the start, so a handle replaced by a
// new load during the wait is the one tested and shown.
Sequence AdsManager::ShowAdmobInterstitialAds01WhenReady() {
    return show_when_ready({admobAdsAttemptCounter, AdmobAds_Max_Attempts, false,
                            [this] { return networks().admob->is_loaded(interstitial1); },
                            [this] {
                                networks().admob->show(interstitial1);
                                LoadAllTypesOfAdsWithDelay(0);
                            },
                            [this] { rotate(); }});
}

// Slot 2 ends by asking for a fresh slot-1 ad, whether it showed or gave up.
Sequence AdsManager::ShowAdmobInterstitialAds02WhenReady() {
    return show_when_ready({admobAdsAttemptCounter, AdmobAds_Max_Attempts, false,
                            [this] { return networks().admob->is_loaded(interstitial2); },
                            [this] {
                                LoadAdmobInterstitialRequest01();
                                networks().admob->show(interstitial2);
                            },
                            [this] {
                                LoadAdmobInterstitialRequest01();
                                rotate();
                            }});
}

// A Vanta Ads step that finds no ad ends the request without a word.
Sequence AdsManager::ShowVantaAdWhenReady01() {
    return show_when_ready({vantaAdsAttemptCounter,
                            VantaAds_Max_Attempts,
                            false,
                            [this] { return networks().vanta_ads->is_ready(non_rewarded_vanta_ads); },
                            [this] {
                                networks().vanta_ads->show(non_rewarded_vanta_ads);
                                LoadAllTypesOfAdsWithDelay(1);
                            },
                            {}});
}

// Shares its counter with the first Vanta Ads sequence but schedules no reload after the show.
Sequence AdsManager::ShowVantaAdWhenReady02() {
    return show_when_ready({vantaAdsAttemptCounter,
                            VantaAds_Max_Attempts,
                            false,
                            [this] { return networks().vanta_ads->is_ready(my_non_rewarded_vanta_ads); },
                            [this] { networks().vanta_ads->show(my_non_rewarded_vanta_ads); },
                            {}});
}

// These direct starts do not move currentAdCounter. If an AdMob, AppLovin or IronSource sequence
// started this way gives up, though, it calls rotate, which uses up the rotation's current step:
// with the counter at 1, a failed AdMob start goes on to AppLovin and leaves the counter at 2.
void AdsManager::ShowAdmobInterstitialAds01() { start_sequence(ShowAdmobInterstitialAds01WhenReady()); }
void AdsManager::ShowAdmobInterstitialAds02() { start_sequence(ShowAdmobInterstitialAds02WhenReady()); }
void AdsManager::ShowVantaAds01() { start_sequence(ShowVantaAdWhenReady01()); }
void AdsManager::ShowVantaAds02() { start_sequence(ShowVantaAdWhenReady02()); }
void AdsManager::ShowIronSourceInterstitial() { start_sequence(ShowIronSourceInterstitialAdsWhenReady()); }

void AdsManager::ShowAppLovinInterstitial() {
    ad_log_info("Showing interstitial ad");
    start_sequence(ShowAppLovinInterstitialAdsWhenReady());
}

// Every load makes a new handle; the previous one is dropped as it is.
void AdsManager::LoadAdmobInterstitialRequest01() {
    AdMobClient& admob = *networks().admob;
    interstitial1 = admob.create_interstitial(adUnitIdInterstitial1);
    admob.load(interstitial1, {});
}

void AdsManager::LoadAdmobInterstitialRequest02() {
    AdMobClient& admob = *networks().admob;
    interstitial2 = admob.create_interstitial(adUnitIdInterstitial2);
    admob.load(interstitial2, {});
}

void AdsManager::LoadAllTypesOfAdsWithDelay(int localAdID) { start_sequence(reload_after_delay(localAdID)); }

// This numbering is not that of bannerNetwork_id: 1 means Vanta Ads here but AppLovin there.
Sequence AdsManager::reload_after_delay(int localAdID) {
    co_await seconds(kReloadSeconds);
    switch (localAdID) {
        case 0: LoadAdmobInterstitialRequest01(); break;
        case 1: networks().vanta_ads->load(non_rewarded_vanta_ads); break;
        case 2: networks().applovin->preload_interstitial(); break;
        case 3: networks().iron_source->load_interstitial(); break;
        default: break;
    }
}

// Any non-zero value counts as paused. The frame loop's hook sends 1 or 0, and callers by name
// reach the same code.
void AdsManager::OnApplicationPause(int paused) {
    ad_log_info(std::string("vanta-script: OnApplicationPause = ") + (paused ? "True" : "False"));
    networks().iron_source->on_application_pause(paused != 0);
}

// ---- banner ----------------------------------------------------------------------------------

void AdsManager::ShowAdmobBannerRequest() {
    AdMobClient& admob = *networks().admob;
    bannerView = admob.create_banner(adUnitIdBanner);
    AdMobClient::BannerEvents events;
    events.loaded = [this] { HandleOnAdLoaded(); };
    events.failed_to_load = [this] { HandleOnAdFailedToLoad(); };
    events.opened = [this] { HandleOnAdOpened(); };
    events.closed = [this] { HandleOnAdClosed(); };
    events.leaving_application = [this] { HandleOnAdLeavingApplication(); };
    // The handlers are attached before the load starts, so its outcome has somewhere to go. They
    // capture this instance and decide between the AdMob banner and the AppLovin one.
    admob.set_banner_events(bannerView, std::move(events));
    admob.load_banner(bannerView, {});
}

void AdsManager::HandleOnAdLoaded() {
    bannerNetwork_id = 0;
    ShowAdmobBanner();
}

// AdMob is not asked for a banner again during the run.
void AdsManager::HandleOnAdFailedToLoad() {
    // Recorded before the AppLovin banner is asked for, and even when ads are already removed,
    // because HideAllTypeOfBannerAds uses this value to choose which network's banner to hide.
    bannerNetwork_id = 1;
    ShowAppLovinBanner();
}

void AdsManager::HandleOnAdOpened() {}
void AdsManager::HandleOnAdClosed() {}
void AdsManager::HandleOnAdLeavingApplication() {}

// Once ads are removed no banner comes back: not from a load that ends later, nor from a
// screen's banner status.
void AdsManager::ShowAdmobBanner() {
    if (bannerView != 0 && !isAdsRemoved) networks().admob->show_banner(bannerView);
}

void AdsManager::HideAdmobBannerAd() {
    if (bannerView != 0) networks().admob->hide_banner(bannerView);
}

void AdsManager::DestroyAdmobBannerAd() {
    if (bannerView == 0) return;
    networks().admob->destroy_banner(bannerView);
    // With the handle at 0, later show, hide and destroy calls return without reaching the client.
    bannerView = 0;
}

void AdsManager::ShowAppLovinBanner() {
    if (isAdsRemoved) return;
    ad_log_info("Showing banner ad");
    networks().applovin->show_banner(AppLovinClient::kCenter, AppLovinClient::kTop);
}

void AdsManager::HideAppLovinBanner() { networks().applovin->hide_banner(); }

// Sets the flag in memory only and does not write the kRemoveAds preference, which is what MyStart
// reads in the next run. Setting it first also stops a banner whose load is still under way: its
// handler runs later and finds the flag true.
void AdsManager::HideAllTypeOfBannerAds() {
    isAdsRemoved = true;
    if (bannerNetwork_id != 0)
        HideAppLovinBanner();
    else
        HideAdmobBannerAd();
}

void AdsManager::ShowVantaBanner() {
    if (isAdsRemoved) return;
    networks().vanta_ads->set_banner_position(VantaAdsClient::BannerPosition::top_center);
    start_sequence(ShowVantaBannerWhenReady());
}

// The counter is local, so overlapping requests do not use up each other's tests as interstitial
// sequences can. Twenty failed tests with 0.5 s after each end the wait after about 10 s, without
// a last test.
Sequence AdsManager::ShowVantaBannerWhenReady() {
    int bannerAttemptsCounter = 0;
    while (!networks().vanta_ads->is_ready(banner_vanta_ads)) {
        ++bannerAttemptsCounter;
        co_await seconds(kBannerAttemptSeconds);
        if (bannerAttemptsCounter >= Vanta_BannerAds_Max_Attempts) co_return;
    }
    // Ads may have been removed during the wait, after the check in ShowVantaBanner.
    if (!isAdsRemoved) networks().vanta_ads->show_banner(banner_vanta_ads);
}

// ---- rewarded video --------------------------------------------------------------------------

void AdsManager::ShowVantaRewardedAd(Behaviour& referClass) {
    if (isAdsRemoved) {
        ad_log_info("ads are removed: no rewarded video");
        return;
    }
    // Stored before the show so that the finish callback can find the requester. There is room for
    // one: a second request made before the first video ends replaces it.
    myRefClass = Ref<Behaviour>(&referClass);
    networks().vanta_ads->show(rewarded_vanta_ads);
}

// A null object and one without a behaviour are refused alike. The behaviour found must also be a
// RewardedVideoRequester to be told how the video ended; otherwise the video is shown and no
// result is passed on.
void AdsManager::ShowVantaRewardedAd(GameObject* referClass) {
    Behaviour* requester = referClass ? referClass->get_component<Behaviour>() : nullptr;
    if (!requester) {
        ad_log_error("ShowVantaRewardedAd: the requester carries no behaviour");
        return;
    }
    ShowVantaRewardedAd(*requester);
}

bool AdsManager::CheckVantaRewardedVideoAvailable() {
    bool ready = networks().vanta_ads->is_ready(rewarded_vanta_ads);
    ad_log_info(std::string("rewarded video available: ") + (ready ? "True" : "False"));
    return ready;
}

void AdsManager::OnVantaAdsReady(const std::string&) {}
void AdsManager::OnVantaAdsDidError(const std::string&) {}
void AdsManager::OnVantaAdsDidStart(const std::string&) {}

void AdsManager::OnVantaAdsDidFinish(const std::string& placementId, ShowResult showResult) {
    bool rewarded = placementId == rewarded_vanta_ads;
    if (showResult == ShowResult::failed && rewarded) ad_log_warning("The ad did not finish due to an error.");
    Behaviour* requester = myRefClass.get();
    // Cleared before the requester is called, so that a new video requested from inside
    // rewarded_video_ended keeps its own entry. Only a finished result is passed on as true;
    // skipped and failed both arrive as false.
    myRefClass.reset();
    // What a video pays is the requester's business: it hears whether it played to its end.
    if (auto* r = dynamic_cast<RewardedVideoRequester*>(requester); r && rewarded)
        r->rewarded_video_ended(showResult == ShowResult::finished);
}

void AdsManager::VantaAdsDidFinishByName(const std::string& placement_and_result) {
    // Splitting at the last space lets a placement name contain spaces: "my placement finished"
    // gives "my placement" and finished. The npos test must come first, since npos + 1 wraps to 0
    // and a lone "finished" would then pass as a result with no placement.
    std::size_t space = placement_and_result.rfind(' ');
    ShowResult result;
    if (space == std::string::npos || !parse_show_result(placement_and_result.substr(space + 1), result)) {
        ad_log_error("OnVantaAdsDidFinish: expected \"PLACEMENT failed|skipped|finished\", got \"" +
                     placement_and_result + "\"");
        return;
    }
    OnVantaAdsDidFinish(placement_and_result.substr(0, space), result);
}

void AdsManager::GooglePlayServicesActivator() { networks().play_games->activate(); }

// ---- by name ---------------------------------------------------------------------------------

void AdsManager::fields(FieldVisitor& v) {
    // The keys are shared by every instance; the limits are constants, so a write to them
    // changes nothing.
    v("IronSource_appKey", IronSource_appKey);
    v("AppLovin_SDK_KEY", AppLovin_SDK_KEY);
    // Copies in ordinary variables, so a write through the visitor ends in the copy.
    int vanta_max = VantaAds_Max_Attempts, admob_max = AdmobAds_Max_Attempts, banner_max = Vanta_BannerAds_Max_Attempts;
    v("VantaAds_Max_Attempts", vanta_max);
    v("AdmobAds_Max_Attempts", admob_max);
    v("Vanta_BannerAds_Max_Attempts", banner_max);
    v("isAdsRemoved", isAdsRemoved);
    v("vantaId", vantaId);
    v("vantaTestMode", vantaTestMode);
    v("non_rewarded_vanta_ads", non_rewarded_vanta_ads);
    v("my_non_rewarded_vanta_ads", my_non_rewarded_vanta_ads);
    v("adUnitIdInterstitial1", adUnitIdInterstitial1);
    v("adUnitIdInterstitial2", adUnitIdInterstitial2);
    v("interstitial1", interstitial1);
    v("interstitial2", interstitial2);
    v("vantaAdsAttemptCounter", vantaAdsAttemptCounter);
    v("admobAdsAttemptCounter", admobAdsAttemptCounter);
    v("appLovinAdWaitCounter", appLovinAdWaitCounter);
    // Unlike the limits above this is the member itself, as is IronSourceAdsMaxWait. A sequence
    // holds its limit by reference, so a new value counts from the next test even in one that is
    // already waiting.
    v("AppLovinAdsMaxWait", AppLovinAdsMaxWait);
    v("ironSourceAdWaitCounter", ironSourceAdWaitCounter);
    v("IronSourceAdsMaxWait", IronSourceAdsMaxWait);
    // Writing this chooses the next step: 2 makes the next request try AdMob slot 1.
    v("currentAdCounter", currentAdCounter);
    v("rewarded_vanta_ads", rewarded_vanta_ads);
    v("appId", appId);
    v("adUnitIdBanner", adUnitIdBanner);
    v("bannerView", bannerView);
    v("banner_vanta_ads", banner_vanta_ads);
    v("bannerNetwork_id", bannerNetwork_id);
    v("myRefClass", myRefClass);
    v("interstitialRequests", interstitialRequests);
}

void AdsManager::methods(MethodTable<AdsManager>& m) {
    m.add("MyStart", &AdsManager::MyStart);
    m.add("ShowInterstitialAdsInCounter", &AdsManager::ShowInterstitialAdsInCounter);
    m.add("LoadAdmobInterstitialRequest01", &AdsManager::LoadAdmobInterstitialRequest01);
    m.add("LoadAdmobInterstitialRequest02", &AdsManager::LoadAdmobInterstitialRequest02);
    m.add("ShowAdmobInterstitialAds01", &AdsManager::ShowAdmobInterstitialAds01);
    m.add("ShowAdmobInterstitialAds02", &AdsManager::ShowAdmobInterstitialAds02);
    m.add("ShowVantaAds01", &AdsManager::ShowVantaAds01);
    m.add("ShowVantaAds02", &AdsManager::ShowVantaAds02);
    m.add("ShowAppLovinInterstitial", &AdsManager::ShowAppLovinInterstitial);
    m.add("ShowIronSourceInterstitial", &AdsManager::ShowIronSourceInterstitial);
    m.add("LoadAllTypesOfAdsWithDelay", &AdsManager::LoadAllTypesOfAdsWithDelay);
    m.add("OnApplicationPause", &AdsManager::OnApplicationPause);
    m.add("ShowAdmobBannerRequest", &AdsManager::ShowAdmobBannerRequest);
    m.add("HandleOnAdLoaded", &AdsManager::HandleOnAdLoaded);
    m.add("HandleOnAdFailedToLoad", &AdsManager::HandleOnAdFailedToLoad);
    m.add("HandleOnAdOpened", &AdsManager::HandleOnAdOpened);
    m.add("HandleOnAdClosed", &AdsManager::HandleOnAdClosed);
    m.add("HandleOnAdLeavingApplication", &AdsManager::HandleOnAdLeavingApplication);
    m.add("ShowAdmobBanner", &AdsManager::ShowAdmobBanner);
    m.add("HideAdmobBannerAd", &AdsManager::HideAdmobBannerAd);
    m.add("DestroyAdmobBannerAd", &AdsManager::DestroyAdmobBannerAd);
    m.add("ShowAppLovinBanner", &AdsManager::ShowAppLovinBanner);
    m.add("HideAppLovinBanner", &AdsManager::HideAppLovinBanner);
    m.add("HideAllTypeOfBannerAds", &AdsManager::HideAllTypeOfBannerAds);
    m.add("ShowVantaBanner", &AdsManager::ShowVantaBanner);
    // The cast picks the overload that takes an object; the bare name is ambiguous because another
    // overload takes a Behaviour reference.
    m.add("ShowVantaRewardedAd", static_cast<void (AdsManager::*)(GameObject*)>(&AdsManager::ShowVantaRewardedAd));
    m.add("CheckVantaRewardedVideoAvailable", &AdsManager::CheckVantaRewardedVideoAvailable);
    m.add("OnVantaAdsReady", &AdsManager::OnVantaAdsReady);
    m.add("OnVantaAdsDidError", &AdsManager::OnVantaAdsDidError);
    m.add("OnVantaAdsDidStart", &AdsManager::OnVantaAdsDidStart);
    // Bound to the one-string form, which splits its argument and then calls the two-argument
    // callback.
    m.add("OnVantaAdsDidFinish", &AdsManager::VantaAdsDidFinishByName);
    m.add("GooglePlayServicesActivator", &AdsManager::GooglePlayServicesActivator);
}

}  // namespace furrow
