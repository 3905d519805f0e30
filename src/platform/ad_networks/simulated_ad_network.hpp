#pragma once
// A simulated ad network: this build's stand-in for one vendor's SDK. It sends nothing anywhere;
// its fields say how it behaves (whether loads fill, how soon, whether the banner loads, how a
// rewarded video ends) and count what it did, so that every path of the ad rotation can be played
// and tested. The client adapters (simulated_ad_clients) drive it; the desktop game draws its
// card and banner (render/ad_overlay) and freezes the game while a card covers the screen.
//
// Readiness: a load arms a slot (an AdMob handle, the one IronSource or AppLovin interstitial, a
// Vanta Ads placement); an armed slot is ready when Fill is "always", or "after" once ReadySeconds
// of game time have passed since the load, and never when Fill is "never". Fill is read at every
// test. Showing an interstitial uses its slot up until the next load, except on Vanta Ads, whose
// SDK fetches every placement itself when it starts and again after each show.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class SimulatedAdNetwork : public Behaviour {
    FURROW_TYPE(SimulatedAdNetwork)

public:
    /// How long a card plays: the countdown of an interstitial, the length of a rewarded video.
    static constexpr float kCardSeconds = 5.0f;
    /// Whether a player watches the cards (the desktop game). When nobody does, an interstitial
    /// closes as soon as it opens; a rewarded video still plays its length.
    static inline bool player_watching = false;

    /// "always", "never" or "after" (ReadySeconds after a load).
    std::string Fill = "always";
    float ReadySeconds = 0.0f;
    /// Banner loads fail.
    bool BannerFails = false;
    /// How a rewarded video that plays to its end reports: "finished", "skipped" or "failed".
    std::string RewardedResult = "finished";
    int Loads = 0;  // interstitial loads (Vanta Ads: every placement load)
    int InterstitialsShown = 0;
    int BannersShown = 0;
    int RewardedShown = 0;

    // What is on screen (run-time state, read by the renderer and the automation interface).
    /// The network's name as the player sees it.
    std::string Title;
    /// The card covering the screen: "" none, "interstitial" or "rewarded".
    std::string Card;
    std::string CardPlacement;
    float CardSecondsLeft = 0.0f;
    bool BannerVisible = false;
    std::string BannerPlacement;

    /// The player's close button: the card goes, a rewarded video reporting "skipped".
    void CloseAd();
    /// The card plays to its end now: a rewarded video reports its RewardedResult.
    void FinishAd();

    // For the client adapters.
    /// Starts the network; one that fetches by itself has every slot armed from now on.
    void initialize(bool fetches_itself = false);
    bool initialized() const { return initialized_; }
    /// Arms a slot; `counted` adds to Loads.
    void load(const std::string& slot, bool counted = true);
    bool ready(const std::string& slot);
    /// Shows an interstitial when its slot is ready (using the slot up); false when not ready.
    /// `on_closed` follows when the card goes.
    bool show_interstitial(const std::string& slot, const std::string& placement, std::function<void()> on_closed = {});
    /// Plays a rewarded video; `on_done` hears the result name ("finished", "skipped", "failed").
    void show_rewarded(const std::string& placement, std::function<void(const std::string&)> on_done);
    void show_banner(const std::string& placement);
    void hide_banner();
    /// Runs `fn` at the start of the next frame, as a vendor's callback reaches the game.
    void post(std::function<void()> fn);

    /// Plays the card on by `seconds` of real time; it closes itself at the end.
    void advance_card(float seconds);

    void on_frame() override;
    void fields(FieldVisitor& v) override;
    std::string load_problem() const override;
    static void methods(MethodTable<SimulatedAdNetwork>& m);

private:
    struct Slot {
        bool armed = false;
        double loaded_at = 0.0;
    };
    Slot& slot(const std::string& name);
    void open_card(const std::string& kind, const std::string& placement);
    /// The card goes; `played_out` tells a video that ran its length from one closed early.
    void close_card(bool played_out);

    std::map<std::string, Slot> slots_;
    bool initialized_ = false;
    bool fetches_itself_ = false;
    double initialized_at_ = 0.0;
    std::uint64_t card_frame_ = 0;  // the frame the card opened in, which does not count
    std::function<void()> on_interstitial_closed_;
    std::function<void(const std::string&)> on_rewarded_done_;
};

}  // namespace furrow
