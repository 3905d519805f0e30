#pragma once
// A button that pays for a rewarded video: pressed, it asks the ad object for the video and
// calls its OnRewarded listeners once the video has played to its end. With ads removed, off, or
// no ad object in the run, it pays at once. A press while its video is still playing is ignored.

#include "ads/rewarded_video_requester.hpp"
#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class RewardedVideoButton : public Behaviour, public RewardedVideoRequester {
    FURROW_TYPE(RewardedVideoButton)

public:
    /// What a finished video pays (the garage's reward, for instance).
    UiEvent OnRewarded;
    /// A video asked for has not ended yet (run-time state).
    bool waiting = false;

    void ShowRewardedVideo();

    void rewarded_video_ended(bool finished) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<RewardedVideoButton>& m);
};

}  // namespace furrow
