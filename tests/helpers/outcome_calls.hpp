#pragma once
// Counting a level's outcome calls in the tests of their callers. The level controller takes
// the first GameComplete() or TimeOver() of a run (it requests an ad) and counts each later one
// as ignored, so the calls a caller made are the ad requests plus the ignored ones.

#include <string_view>

#include "ads/ads_manager.hpp"
#include "levels/ui_handler.hpp"
#include "platform/world.hpp"

namespace furrow {

/// Calls of `call` ("GameComplete" or "TimeOver") that the level controller ignored.
inline int ignored_outcome_calls(std::string_view call) {
    const UIHandler* ui = World::current().find_first<UIHandler>();
    return ui ? ui->ignored_calls(call) : 0;
}

/// Every GameComplete() call of the run so far, taken or ignored, where only outcomes request ads.
inline int completion_calls() {
    return AdsManager::Instance()->interstitialRequests + ignored_outcome_calls("GameComplete");
}

}  // namespace furrow
