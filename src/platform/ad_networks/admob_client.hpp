#pragma once
// The AdMob client as the game uses it: interstitials and the banner, each held by a handle the
// client hands out. A phone build puts the vendor's SDK behind this; the simulated client serves
// this build. Events arrive on the main thread between frames.

#include <functional>
#include <string>

namespace furrow {

class AdMobClient {
public:
    /// An interstitial or a banner; 0 is none.
    using Handle = int;
    /// An ad request without targeting or test devices: the only kind the game makes.
    struct Request {};
    /// The banner's events, one function each (empty: not listened to).
    struct BannerEvents {
        std::function<void()> loaded, failed_to_load, opened, closed, leaving_application;
    };
    /// AdMob's standard banner, in density-independent pixels.
    static constexpr int kBannerWidth = 320, kBannerHeight = 50;

    virtual ~AdMobClient() = default;

    /// Starts the SDK; `on_complete` follows once it is ready.
    virtual void initialize(std::function<void()> on_complete) = 0;

    /// A new interstitial for the ad unit, not yet loaded.
    virtual Handle create_interstitial(const std::string& unit_id) = 0;
    virtual void load(Handle interstitial, const Request& request) = 0;
    /// Whether this interstitial holds an ad ready to show.
    virtual bool is_loaded(Handle interstitial) = 0;
    virtual void show(Handle interstitial) = 0;

    /// A new standard-size banner for the ad unit at the top of the screen, not yet loaded.
    virtual Handle create_banner(const std::string& unit_id) = 0;
    virtual void set_banner_events(Handle banner, BannerEvents events) = 0;
    /// Exactly one of the events loaded or failed to load follows.
    virtual void load_banner(Handle banner, const Request& request) = 0;
    virtual void show_banner(Handle banner) = 0;
    virtual void hide_banner(Handle banner) = 0;
    virtual void destroy_banner(Handle banner) = 0;
};

}  // namespace furrow
