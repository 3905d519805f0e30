/*
 * Plays an ad network's part with slots, timers and counters. Loads arm named slots, ready()
 * judges them, and a show resets its slot and puts up the one card. Whether a card runs out in
 * on_frame() or is ended by CloseAd() or FinishAd(), close_card() clears it and queues the waiting
 * callback through post(). initialize() has to come first, since ready() refuses until then.
 * Banners touch neither slots nor cards.
 */
#include "platform/ad_networks/simulated_ad_network.hpp"

#include "platform/ad_networks/ad_log.hpp"
#include "platform/world.hpp"

namespace furrow {

void SimulatedAdNetwork::initialize(bool fetches_itself) {
    initialized_ = true;
    fetches_itself_ = fetches_itself;
    initialized_at_ = game_time().time;
}

SimulatedAdNetwork::Slot& SimulatedAdNetwork::slot(const std::string& name) {
    // Only a name's first mention arms it here. With 'added' ignored, a slot just used by a show
    // would be armed again with the start time.
    auto [it, added] = slots_.try_emplace(name);
    if (added && fetches_itself_) it->second = {true, initialized_at_};
    return it->second;
}

void SimulatedAdNetwork::load(const std::string& name, bool counted) {
    if (counted) ++Loads;
    slot(name) = {true, game_time().time};
}

bool SimulatedAdNetwork::ready(const std::string& name) {
    // Tested before slot(), because asking too early would otherwise create an unarmed entry that
    // a later initialize() does not arm.
    if (!initialized_) return false;
    const Slot& s = slot(name);
    if (!s.armed) return false;
    if (Fill == "always") return true;
    // With ReadySeconds 3, a slot loaded at game time 10 becomes ready at about 13.
    if (Fill == "after") return time_reached(game_time().time, s.loaded_at, s.loaded_at + ReadySeconds);
    return false;  // "never", and anything a script may have written in error
}

bool SimulatedAdNetwork::show_interstitial(const std::string& name, const std::string& placement,
                                           std::function<void()> on_closed) {
    if (!ready(name)) return false;
    // A network that fetches by itself is armed again with now as the load time, so under "after"
    // the wait starts afresh. On others the slot stays unarmed until load().
    slot(name) = {fetches_itself_, game_time().time};
    ++InterstitialsShown;
    ad_log_info("ad shown: " + game_object().name() + " interstitial " + placement);
    on_interstitial_closed_ = std::move(on_closed);
    open_card("interstitial", placement);
    if (!player_watching) close_card(true);
    return true;
}

void SimulatedAdNetwork::show_rewarded(const std::string& placement, std::function<void(const std::string&)> on_done) {
    if (!ready(placement)) {
        // Posted, not called, so that on_done does not run while the caller is still inside
        // show_rewarded().
        post([on_done = std::move(on_done)] { on_done("failed"); });
        return;
    }
    slot(placement) = {fetches_itself_, game_time().time};
    ++RewardedShown;
    ad_log_info("ad shown: " + game_object().name() + " rewarded " + placement);
    on_rewarded_done_ = std::move(on_done);
    open_card("rewarded", placement);
}

void SimulatedAdNetwork::open_card(const std::string& kind, const std::string& placement) {
    // A card already up is replaced: the vendor's SDK shows one full-screen ad at a time.
    if (!Card.empty()) close_card(false);
    Card = kind;
    CardPlacement = placement;
    CardSecondsLeft = kCardSeconds;
    // Lets on_frame() skip the opening frame, whose delta covers time from before the card was up.
    card_frame_ = game_time().frame_count;
}

void SimulatedAdNetwork::close_card(bool played_out) {
    if (Card.empty()) return;
    // Read before Card is cleared, as the kind decides which callback is due.
    bool rewarded = Card == "rewarded";
    Card.clear();
    CardPlacement.clear();
    CardSecondsLeft = 0.0f;
    if (rewarded) {
        // The exchange empties the member, so a callback is handed on once. With RewardedResult
        // "failed", a video played out reports "failed" and one closed early "skipped"; the result
        // is fixed now, not when the posted call runs.
        if (auto done = std::exchange(on_rewarded_done_, {}))
            post([done = std::move(done), result = played_out ? RewardedResult : std::string("skipped")] {
                done(result);
            });
    } else if (auto closed = std::exchange(on_interstitial_closed_, {})) {
        post(std::move(closed));
    }
}

void SimulatedAdNetwork::CloseAd() { close_card(false); }
void SimulatedAdNetwork::FinishAd() { close_card(true); }

void SimulatedAdNetwork::show_banner(const std::string& placement) {
    ++BannersShown;
    BannerVisible = true;
    BannerPlacement = placement;
    ad_log_info("ad shown: " + game_object().name() + " banner " + placement);
}

// BannerPlacement keeps its last value, so BannerVisible must be tested before it is used.
void SimulatedAdNetwork::hide_banner() { BannerVisible = false; }

void SimulatedAdNetwork::post(std::function<void()> fn) { world().post(*this, std::move(fn)); }

void SimulatedAdNetwork::advance_card(float seconds) {
    if (Card.empty()) return;
    // A 5 s card in frames of 0.5 s closes on the tenth; one frame longer than the time left
    // closes it at once.
    CardSecondsLeft -= seconds;
    if (CardSecondsLeft <= 0.0f) close_card(true);
}

void SimulatedAdNetwork::on_frame() {
    // Cards play in real time: an ad runs on whatever the game's time scale is.
    if (!Card.empty() && game_time().frame_count > card_frame_) advance_card(game_time().unscaled_delta_time);
}

void SimulatedAdNetwork::fields(FieldVisitor& v) {
    v("Fill", Fill);
    v("ReadySeconds", ReadySeconds);
    v("BannerFails", BannerFails);
    v("RewardedResult", RewardedResult);
    v("Loads", Loads);
    v("InterstitialsShown", InterstitialsShown);
    v("BannersShown", BannersShown);
    v("RewardedShown", RewardedShown);
    v("Title", Title);
    v("Card", Card);
    v("CardPlacement", CardPlacement);
    v("CardSecondsLeft", CardSecondsLeft);
    v("BannerVisible", BannerVisible);
    v("BannerPlacement", BannerPlacement);
}

// Reports the first problem found. The spellings are case-sensitive, and ReadySeconds is checked
// even when Fill does not use it.
std::string SimulatedAdNetwork::load_problem() const {
    if (Fill != "always" && Fill != "never" && Fill != "after")
        return "field 'Fill': \"" + Fill + "\" is none of \"always\", \"never\", \"after\"";
    if (RewardedResult != "finished" && RewardedResult != "skipped" && RewardedResult != "failed")
        return "field 'RewardedResult': \"" + RewardedResult + "\" is none of \"finished\", \"skipped\", \"failed\"";
    if (ReadySeconds < 0.0f) return "field 'ReadySeconds': must not be negative";
    return {};
}

void SimulatedAdNetwork::methods(MethodTable<SimulatedAdNetwork>& m) {
    m.add("CloseAd", &SimulatedAdNetwork::CloseAd);
    m.add("FinishAd", &SimulatedAdNetwork::FinishAd);
}

}  // namespace furrow
