#pragma once
// The ad test scene's panel: its buttons reach the run's ad object by operation name (the scene's
// own copy of the ad object removes itself when an earlier one serves the run), and its log text
// shows the last lines of the ad log.

#include <string>

#include "ads/rewarded_video_requester.hpp"
#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Text;

class AdsTestPanel : public Behaviour, public RewardedVideoRequester {
    FURROW_TYPE(AdsTestPanel)

public:
    /// Where the ad log is shown; nothing when unset.
    Ref<Text> LogText;
    /// How many of the last lines it shows.
    int Lines = 12;

    /// Calls the ad object's operation `method` (one without an argument).
    void Call(const std::string& method);
    /// Asks for the rewarded video, with this panel as the requester.
    void ShowRewardedVideo();

    void rewarded_video_ended(bool finished) override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<AdsTestPanel>& m);
};

}  // namespace furrow
