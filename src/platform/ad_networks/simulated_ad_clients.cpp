// This build's ad network clients: each drives a SimulatedAdNetwork child of the ad object.
// Callbacks go through the network's post(), so they reach the game at the start of a frame;
// a callback whose client has gone by then (its ad object destroyed) is dropped.

#include <map>

#include "platform/ad_networks/ad_clients.hpp"
#include "platform/ad_networks/ad_log.hpp"
#include "platform/ad_networks/simulated_ad_network.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// IronSource's and AppLovin's names for the placement used when the game names none.
constexpr const char* kIronSourcePlacement = "DefaultInterstitial";
constexpr const char* kAppLovinPlacement = "default";

// Returns the child's network, creating child and component when the search finds none. A child
// with the right name but no SimulatedAdNetwork does not count, so a second child of that name is
// then added beside it.
SimulatedAdNetwork& network_child(GameObject& host, const char* name, const char* title) {
    for (int i = 0; i < host.transform().child_count(); ++i) {
        GameObject& child = host.transform().child(i)->game_object();
        if (child.name() != name) continue;
        if (auto* n = child.get_component<SimulatedAdNetwork>()) {
            // A title already set on an existing child is kept; only an empty one is filled in.
            if (n->Title.empty()) n->Title = title;
            return *n;
        }
    }
    GameObject* child = world().create(name, &host.transform());
    auto* n = child->add_component<SimulatedAdNetwork>();
    n->Title = title;
    return *n;
}

// Interstitials and banners take their handles from one counter that starts at 1, so no number
// stands for both and 0 stays free for none. Interstitials need just their unit id, kept in
// units_. Banners sit in the shared State instead, because a posted load event may arrive when
// this client no longer exists.
class SimulatedAdMob final : public AdMobClient {
public:
    SimulatedAdMob(SimulatedAdNetwork& network, std::string app_id)
        : network_(&network), app_id_(std::move(app_id)), alive_(std::make_shared<State>()) {}

    void initialize(std::function<void()> on_complete) override {
        network_->initialize();
        ad_log_info("AdMob: started for app " + app_id_);
        // Posted, not called, so the caller finishes its own work before the callback runs. An
        // empty function is left out, since calling it would throw std::bad_function_call.
        if (on_complete) network_->post(std::move(on_complete));
    }

    Handle create_interstitial(const std::string& unit_id) override {
        Handle h = next_handle_++;
        units_[h] = unit_id;
        return h;
    }
    void load(Handle interstitial, const Request&) override {
        // The network is addressed by the handle's number as text, not by the unit id, so two
        // interstitials of one ad unit are loaded and shown separately. Unknown handles are
        // ignored.
        if (units_.count(interstitial)) network_->load(slot(interstitial));
    }
    bool is_loaded(Handle interstitial) override {
        return units_.count(interstitial) && network_->ready(slot(interstitial));
    }
    void show(Handle interstitial) override {
        // The count() test must come first: units_[interstitial] would add an empty entry for an
        // unknown handle.
        if (units_.count(interstitial)) network_->show_interstitial(slot(interstitial), units_[interstitial]);
    }

    Handle create_banner(const std::string& unit_id) override {
        Handle h = next_handle_++;
        alive_->banners[h].unit = unit_id;
        return h;
    }
    void set_banner_events(Handle banner, BannerEvents events) override {
        if (Banner* b = find(banner)) b->events = std::move(events);
    }
    void load_banner(Handle banner, const Request&) override {
        if (!find(banner)) return;
        // The result is settled at the request; changing BannerFails before the callback arrives
        // affects later loads only.
        bool fails = network_->BannerFails;
        // The weak pointer does not prolong the State's life. Once the client is gone, lock()
        // yields null and the event is dropped.
        network_->post([state = std::weak_ptr<State>(alive_), banner, fails] {
            // While it runs, `s` owns the State, so the banner and its events survive even if the
            // handler destroys the client.
            auto s = state.lock();
            if (!s || !s->banners.count(banner)) return;
            Banner& b = s->banners[banner];
            // A banner destroyed between the request and this callback gets no event.
            if (b.destroyed) return;
            // Set before the event is called, so a handler that calls show_banner() from `loaded`
            // passes the check there.
            b.loaded = !fails;
            std::function<void()>& event = fails ? b.events.failed_to_load : b.events.loaded;
            if (event) event();
        });
    }
    void show_banner(Handle banner) override {
        Banner* b = find(banner);
        // A banner without an ad (still loading, or failed) shows nothing.
        if (!b || !b->loaded) return;
        network_->show_banner(b->unit);
        // Remembers which banner is on display; hide_banner() compares against it.
        alive_->shown = banner;
    }
    void hide_banner(Handle banner) override {
        // The network is told to hide without saying which banner, so only the one on display may
        // do it. With banner 3 shown, hiding banner 2 changes nothing.
        if (alive_->shown != banner) return;
        network_->hide_banner();
        alive_->shown = 0;
    }
    void destroy_banner(Handle banner) override {
        Banner* b = find(banner);
        if (!b) return;
        hide_banner(banner);
        // Marked, not erased: a handler may destroy its own banner from inside `loaded` or
        // `failed_to_load`, and erasing the entry would free the std::function that is still
        // running.
        b->destroyed = true;
    }

private:
    struct Banner {
        std::string unit;
        BannerEvents events;
        bool loaded = false;
        bool destroyed = false;
    };
    // The part of the client that posted events use. The client holds the one lasting shared
    // pointer to it, so its lifetime tells an event whether the client still exists.
    struct State {
        std::map<Handle, Banner> banners;
        Handle shown = 0;
    };
    static std::string slot(Handle h) { return std::to_string(h); }
    // Treats a destroyed banner like an unknown handle, which turns setting events, loading,
    // showing and a second destroy into calls without effect.
    Banner* find(Handle banner) {
        auto it = alive_->banners.find(banner);
        return it == alive_->banners.end() || it->second.destroyed ? nullptr : &it->second;
    }

    Ref<SimulatedAdNetwork> network_;
    std::string app_id_;
    Handle next_handle_ = 1;
    std::map<Handle, std::string> units_;
    std::shared_ptr<State> alive_;  // what posted events may still reach
};

// Everything goes through one fixed placement, since the interface names none. That string serves
// both as the network's slot and as the unit shown.
class SimulatedAppLovin final : public AppLovinClient {
public:
    explicit SimulatedAppLovin(SimulatedAdNetwork& network) : network_(&network) {}

    // Only whether a key was given is kept, not the key itself.
    void set_sdk_key(const std::string& key) override { key_set_ = !key.empty(); }
    void initialize() override {
        // A missing key produces a warning but does not stop the network from starting, so
        // set_sdk_key() has to come before this call to avoid the line.
        if (!key_set_) ad_log_warning("AppLovin: started without an SDK key");
        network_->initialize();
    }
    void preload_interstitial() override { network_->load(kAppLovinPlacement); }
    bool has_preloaded_interstitial() override { return network_->ready(kAppLovinPlacement); }
    void show_interstitial() override { network_->show_interstitial(kAppLovinPlacement, kAppLovinPlacement); }
    // The position is ignored: the simulated network is given nothing but the placement.
    void show_banner(int, int) override {
        // Failures of AppLovin's banner go unreported, as the vendor's do.
        if (!network_->BannerFails) network_->show_banner(kAppLovinPlacement);
    }
    void hide_banner() override { network_->hide_banner(); }

private:
    Ref<SimulatedAdNetwork> network_;
    bool key_set_ = false;
};

// Forwards to the network under one fixed placement. The app key and the pause state are accepted
// and ignored.
class SimulatedIronSource final : public IronSourceClient {
public:
    explicit SimulatedIronSource(SimulatedAdNetwork& network) : network_(&network) {}

    void init(const std::string&) override { network_->initialize(); }
    void load_interstitial() override { network_->load(kIronSourcePlacement); }
    bool is_interstitial_ready() override { return network_->ready(kIronSourcePlacement); }
    void show_interstitial() override { network_->show_interstitial(kIronSourcePlacement, kIronSourcePlacement); }
    void on_application_pause(bool) override {}

private:
    Ref<SimulatedAdNetwork> network_;
};

// Serves both kinds of ad through one show(), with the placement name deciding which. What happens
// is reported to a single listener, through tell() for events raised here and through finished()
// for the network's own callbacks. Both reach the listener through the shared State, so neither
// touches a client that has been destroyed.
class SimulatedVantaAds final : public VantaAdsClient {
public:
    SimulatedVantaAds(SimulatedAdNetwork& network, std::string rewarded)
        : network_(&network), rewarded_(std::move(rewarded)), alive_(std::make_shared<State>()) {}

    // Only the address is kept, so a listener must be removed before it is destroyed. Adding a
    // second one replaces the first.
    void add_listener(VantaAdsListener& listener) override { alive_->listener = &listener; }
    void remove_listener(VantaAdsListener& listener) override {
        // A listener that has already been replaced does not clear its successor.
        if (alive_->listener == &listener) alive_->listener = nullptr;
    }
    void initialize(const std::string&, bool) override { network_->initialize(true); }
    void load(const std::string& placement) override {
        network_->load(placement);
        // Readiness is asked once, straight after the load; if the placement is not ready by then,
        // no event follows from here. The name is captured by value because the caller's string
        // may be gone when the function runs.
        if (network_->ready(placement)) tell([placement](VantaAdsListener& l) { l.vanta_ads_ready(placement); });
    }
    bool is_ready(const std::string& placement) override { return network_->ready(placement); }
    void show(const std::string& placement) override {
        if (placement == rewarded_) {
            // Posted ahead of the show call, and only for a placement that is ready, so one that
            // is not never reports a start.
            if (network_->ready(placement)) tell([placement](VantaAdsListener& l) { l.vanta_ads_started(placement); });
            network_->show_rewarded(placement, [state = std::weak_ptr<State>(alive_), placement](const std::string& r) {
                finished(state, placement, r);
            });
            return;
        }
        // An interstitial's callback carries no result, so the fixed text "finished" is passed on
        // for it, while a rewarded ad passes the result it was given.
        bool shown = network_->show_interstitial(
            placement, placement,
            [state = std::weak_ptr<State>(alive_), placement] { finished(state, placement, "finished"); });
        if (shown) {
            tell([placement](VantaAdsListener& l) { l.vanta_ads_started(placement); });
        } else {
            // A refused show still ends with vanta_ads_finished, so a listener waiting for the end
            // is released. Both calls share one posted function, which keeps the error directly
            // before the end.
            tell([placement](VantaAdsListener& l) {
                l.vanta_ads_error("placement " + placement + " is not ready");
                l.vanta_ads_finished(placement, VantaAdsListener::ShowResult::failed);
            });
        }
    }
    void set_banner_position(BannerPosition) override {}
    void show_banner(const std::string& placement) override {
        // With BannerFails set or the placement not ready, nothing is shown and the listener is
        // not told.
        if (!network_->BannerFails && network_->ready(placement)) network_->show_banner(placement);
    }

private:
    struct State {
        VantaAdsListener* listener = nullptr;
    };
    // Called when the network's callback arrives, so at the start of a frame already.
    static void finished(const std::weak_ptr<State>& state, const std::string& placement, const std::string& result) {
        auto s = state.lock();
        // Starts as failed because parse_show_result() leaves it untouched for a name it does not
        // know: "skipped" gives skipped, an unexpected word stays failed.
        VantaAdsListener::ShowResult r = VantaAdsListener::ShowResult::failed;
        parse_show_result(result, r);
        if (s && s->listener) s->listener->vanta_ads_finished(placement, r);
    }
    // The listener is looked up when the function runs, not when it is posted. One removed in
    // between hears nothing, and one added in between receives the event.
    template <class F>
    void tell(F&& fn) {
        network_->post([state = std::weak_ptr<State>(alive_), fn = std::forward<F>(fn)] {
            if (auto s = state.lock(); s && s->listener) fn(*s->listener);
        });
    }

    Ref<SimulatedAdNetwork> network_;
    std::string rewarded_;
    std::shared_ptr<State> alive_;
};

// Google Play Games has no desktop counterpart: activation is logged and does nothing.
class DesktopPlayGames final : public PlayGamesClient {
public:
    void activate() override { ad_log_info("Play Games: no Play Games platform on this device; nothing activated"); }
};

// The clients of a run with ads off.
class NoAdMob final : public AdMobClient {
public:
    // The callback is dropped without being called, so code that waits for it before going on
    // stays waiting in a run with ads off.
    void initialize(std::function<void()>) override {}
    // 0 is the handle for none, and the other methods of this class ignore whatever handle they
    // get.
    Handle create_interstitial(const std::string&) override { return 0; }
    void load(Handle, const Request&) override {}
    bool is_loaded(Handle) override { return false; }
    void show(Handle) override {}
    Handle create_banner(const std::string&) override { return 0; }
    void set_banner_events(Handle, BannerEvents) override {}
    // Neither `loaded` nor `failed_to_load` follows here, unlike with the simulated client.
    void load_banner(Handle, const Request&) override {}
    void show_banner(Handle) override {}
    void hide_banner(Handle) override {}
    void destroy_banner(Handle) override {}
};

class NoAppLovin final : public AppLovinClient {
public:
    void set_sdk_key(const std::string&) override {}
    void initialize() override {}
    void preload_interstitial() override {}
    // Reporting no ad keeps a caller that asks first from reaching show_interstitial(), which
    // would do nothing.
    bool has_preloaded_interstitial() override { return false; }
    void show_interstitial() override {}
    void show_banner(int, int) override {}
    void hide_banner() override {}
};

class NoIronSource final : public IronSourceClient {
public:
    void init(const std::string&) override {}
    void load_interstitial() override {}
    bool is_interstitial_ready() override { return false; }
    void show_interstitial() override {}
    void on_application_pause(bool) override {}
};

class NoVantaAds final : public VantaAdsClient {
public:
    void add_listener(VantaAdsListener&) override {}
    void remove_listener(VantaAdsListener&) override {}
    void initialize(const std::string&, bool) override {}
    void load(const std::string&) override {}
    bool is_ready(const std::string&) override { return false; }
    // The listener hears neither a start nor a failure, so a caller that needs vanta_ads_finished
    // has to ask is_ready() before showing.
    void show(const std::string&) override {}
    void set_banner_position(BannerPosition) override {}
    void show_banner(const std::string&) override {}
};

}  // namespace

const char* show_result_name(VantaAdsListener::ShowResult result) {
    switch (result) {
        case VantaAdsListener::ShowResult::failed: return "failed";
        case VantaAdsListener::ShowResult::skipped: return "skipped";
        case VantaAdsListener::ShowResult::finished: return "finished";
    }
    // Reached only by a value outside the three enumerators, for instance one cast from an
    // integer.
    return "failed";
}

// Compares with the names from show_result_name(), so the two directions stay in step. The match
// is exact, so "Finished" is rejected, and `result` changes only when true is returned. A new
// enumerator must also be added to this list.
bool parse_show_result(const std::string& name, VantaAdsListener::ShowResult& result) {
    for (auto r : {VantaAdsListener::ShowResult::failed, VantaAdsListener::ShowResult::skipped,
                   VantaAdsListener::ShowResult::finished})
        if (name == show_result_name(r)) {
            result = r;
            return true;
        }
    return false;
}

AdClients connect_ad_clients(GameObject& host, const AdClientSetup& setup) {
    AdClients c;
    c.admob = std::make_unique<SimulatedAdMob>(network_child(host, "AdMob", "AdMob"), setup.admob_app_id);
    c.applovin = std::make_unique<SimulatedAppLovin>(network_child(host, "AppLovin", "AppLovin"));
    c.iron_source = std::make_unique<SimulatedIronSource>(network_child(host, "IronSource", "IronSource"));
    // The first string is the object name the search goes by, the second only the title, which is
    // why they may differ.
    c.vanta_ads = std::make_unique<SimulatedVantaAds>(network_child(host, "VantaAds", "Vanta Ads"),
                                                      setup.vanta_rewarded_placement);
    c.play_games = std::make_unique<DesktopPlayGames>();
    return c;
}

// The five pointers are all filled, so the bundle tests true just like a connected one, and
// callers can use the clients without asking whether ads are on.
AdClients disconnected_ad_clients() {
    AdClients c;
    c.admob = std::make_unique<NoAdMob>();
    c.applovin = std::make_unique<NoAppLovin>();
    c.iron_source = std::make_unique<NoIronSource>();
    c.vanta_ads = std::make_unique<NoVantaAds>();
    c.play_games = std::make_unique<DesktopPlayGames>();
    return c;
}

}  // namespace furrow
