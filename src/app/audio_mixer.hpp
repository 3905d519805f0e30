#pragma once
// Mixes what the world's audio sources play into a stereo stream. The audio model keeps time and
// says what plays (clip, position, pitch, loudness, loop, one-shots); once a frame the main thread
// hands that to the mixer, which keeps each sound's own play position between updates so that
// nothing skips, starts what is new, and fades out what stopped. No sound device here: the desktop
// game's audio callback calls mix().

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace furrow {

class World;

/// One sound a source plays now, as the audio model has it.
struct SoundRequest {
    std::uint64_t source = 0;  // which AudioSource
    int play = -1;             // its play count for the clip itself; -1 for a one-shot
    std::string clip;
    float position = 0.0f;  // seconds into the clip
    float pitch = 1.0f;
    float gain = 1.0f;  // effective volume, times the one-shot's scale
    bool loop = false;
};

/// What every active, enabled source of the world plays now.
std::vector<SoundRequest> sounding(const World& world);

class AudioMixer {
public:
    /// Makes every clip of the game at `rate` samples per second.
    explicit AudioMixer(int rate);
    ~AudioMixer();

    /// Brings the voices in line with what plays. Call it under the device's lock.
    void update(const std::vector<SoundRequest>& requests);
    /// Writes `frames` interleaved stereo frames of every voice summed. Call it under the lock.
    void mix(float* out, int frames);

    int rate() const { return rate_; }
    std::size_t voice_count() const { return voices_.size(); }

private:
    using Samples = std::shared_ptr<const std::vector<float>>;
    struct Voice {
        std::uint64_t source;
        int play;
        std::string clip;
        Samples samples;
        double position;  // in samples
        float step;
        float gain;
        float target_gain;
        bool loop;
        bool ending = false;
        bool seen = false;
    };
    Samples samples(const std::string& clip);

    int rate_;
    float gain_rate_;  // per-sample approach of a gain change, about 5 ms
    std::map<std::string, Samples, std::less<>> clips_;
    std::vector<Voice> voices_;
};

}  // namespace furrow
