#pragma once
// The Google Play Games client: the game only activates the platform.

namespace furrow {

class PlayGamesClient {
public:
    virtual ~PlayGamesClient() = default;
    virtual void activate() = 0;
};

}  // namespace furrow
