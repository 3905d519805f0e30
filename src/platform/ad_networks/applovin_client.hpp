#pragma once
// The AppLovin client as the game uses it: one interstitial pre-loaded without a zone and a
// banner placed by AppLovin's position codes. A phone build puts the vendor's SDK behind this.

#include <string>

namespace furrow {

class AppLovinClient {
public:
    /// AppLovin's codes for a centred and a top banner position.
    static constexpr int kCenter = -10000, kTop = -40000;

    virtual ~AppLovinClient() = default;

    virtual void set_sdk_key(const std::string& key) = 0;
    virtual void initialize() = 0;
    virtual void preload_interstitial() = 0;
    virtual bool has_preloaded_interstitial() = 0;
    virtual void show_interstitial() = 0;
    /// Shows the banner at `x`, `y` (screen pixels or the position codes); failures are not reported.
    virtual void show_banner(int x, int y) = 0;
    virtual void hide_banner() = 0;
};

}  // namespace furrow
