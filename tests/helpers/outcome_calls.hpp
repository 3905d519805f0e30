#pragma once
// Counting a level's outcome calls in the tests of their callers. The level controller takes
// the first GameComplete() or TimeOver() of a run (it requests an ad) and logs each later one
// as ignored, so the calls a caller made are the ad requests plus the ignored ones.

#include <algorithm>
#include <string>
#include <string_view>

#include "ads/ads_manager.hpp"
#include "platform/log.hpp"

namespace furrow {

/// Calls of `call` ("GameComplete" or "TimeOver") that the level controller ignored.
inline int ignored_outcome_calls(std::string_view call) {
    const std::string prefix = std::string(call) + " ignored:";
    const auto& lines = log_lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const LogLine& l) { return l.text.starts_with(prefix); }));
}

/// Every GameComplete() call of the run so far, taken or ignored, where only outcomes request ads.
inline int completion_calls() {
    return AdsManager::Instance()->interstitialRequests + ignored_outcome_calls("GameComplete");
}

}  // namespace furrow
