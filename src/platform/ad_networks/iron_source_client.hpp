#pragma once
// The IronSource client as the game uses it: one interstitial and the app's pause state. A phone
// build puts the vendor's SDK behind this.

#include <string>

namespace furrow {

class IronSourceClient {
public:
    virtual ~IronSourceClient() = default;

    virtual void init(const std::string& app_key) = 0;
    virtual void load_interstitial() = 0;
    virtual bool is_interstitial_ready() = 0;
    virtual void show_interstitial() = 0;
    /// The app went to the background (true) or came back (false).
    virtual void on_application_pause(bool paused) = 0;
};

}  // namespace furrow
