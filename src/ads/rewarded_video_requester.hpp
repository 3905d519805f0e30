#pragma once
// What asks the ad object for a rewarded video and wants to hear how it ended.

namespace furrow {

class RewardedVideoRequester {
public:
    virtual ~RewardedVideoRequester() = default;
    /// The rewarded video asked for has ended; `finished` when it played to its end.
    virtual void rewarded_video_ended(bool finished) = 0;
};

}  // namespace furrow
