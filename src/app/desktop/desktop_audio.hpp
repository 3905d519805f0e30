#pragma once
// The desktop game's sound: the SDL audio device pulls from the mixer, which the main thread
// updates once a frame with what the world's sources play. Without a device the game is silent.

#include <cstdint>
#include <memory>
#include <string>

namespace furrow {

class World;
class AudioMixer;

class DesktopAudio {
public:
    /// Opens the default output device (the audio subsystem must be initialised); `problem` says
    /// why there is no sound when it fails.
    DesktopAudio();
    ~DesktopAudio();
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    bool playing() const { return device_ != 0; }
    const std::string& problem() const { return problem_; }
    /// Hands what the world's sources play now to the mixer.
    void update(const World& world);
    /// Holds the sound where it is (an ad covers the game) or lets it play on.
    void set_paused(bool paused);

private:
    static void fill(void* self, std::uint8_t* stream, int bytes);
    std::uint32_t device_ = 0;
    std::unique_ptr<AudioMixer> mixer_;
    std::string problem_;
};

}  // namespace furrow
