#include "app/desktop/desktop_audio.hpp"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app/audio_mixer.hpp"

namespace furrow {
namespace {

// Picks the first driver that starts, as SDL would, but never one that only pretends ("disk"
// writes a file, "dummy" plays nothing), and on a machine without a sound card only the sound
// servers' drivers: the card drivers would fill the terminal with the sound library's
// complaints. SDL_AUDIODRIVER still decides.
bool start_audio_driver(std::string& problem) {
    if (std::getenv("SDL_AUDIODRIVER")) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
        problem = SDL_GetError();
        return false;
    }
    std::error_code ec;
    bool sound_card = std::filesystem::exists("/dev/snd", ec);
    problem = "no audio driver";
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        std::string_view name = SDL_GetAudioDriver(i);
        bool card_driver = name == "alsa" || name == "sndio" || name == "dsp";
        if (name == "disk" || name == "dummy" || (card_driver && !sound_card)) continue;
        if (SDL_AudioInit(name.data()) == 0) return true;
        problem = SDL_GetError();
    }
    return false;
}

}  // namespace

DesktopAudio::DesktopAudio() {
    if (!start_audio_driver(problem_)) return;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms a buffer
    want.callback = &DesktopAudio::fill;
    want.userdata = this;
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        problem_ = SDL_GetError();
        return;
    }
    // The clips are made at the device's rate, so no resampling beyond the pitch.
    mixer_ = std::make_unique<AudioMixer>(have.freq);
    device_ = id;
    SDL_PauseAudioDevice(id, 0);
}

DesktopAudio::~DesktopAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_AudioQuit();
}

void DesktopAudio::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* audio = static_cast<DesktopAudio*>(self);
    audio->mixer_->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void DesktopAudio::update(const World& world) {
    if (!device_) return;
    std::vector<SoundRequest> requests = sounding(world);
    SDL_LockAudioDevice(device_);
    mixer_->update(requests);
    SDL_UnlockAudioDevice(device_);
}

void DesktopAudio::set_paused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace furrow
