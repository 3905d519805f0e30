/*
 * Turns the world's playing sounds into voices and sums them into stereo. Once a frame sounding
 * lists the requests, update pairs each with a voice or starts one, and mix moves the voices on
 * and drops the spent ones. Voices are shared by update and mix, so the two must not run at once.
 */
#include "app/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "app/game_clips.hpp"
#include "platform/audio.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// A one-shot heard at a position this close to a voice's own is that voice.
constexpr float kSameOneShot = 0.3f;

// Generation in the high half, index in the low half, so a reused index still gives a new key.
std::uint64_t source_key(const AudioSource& s) {
    return (static_cast<std::uint64_t>(s.id().generation) << 32) | s.id().index;
}

// Loud sums bend smoothly towards full scale instead of clipping.
float limit(float x) {
    // The curve meets the straight part at 0.9 with the same slope and stays within 1. An input of
    // 1.1 gives 0.9 + 0.1 * tanh(2), about 0.996.
    float a = std::fabs(x);
    if (a <= 0.9f) return x;
    float bent = 0.9f + 0.1f * std::tanh((a - 0.9f) / 0.1f);
    return x < 0.0f ? -bent : bent;
}

}  // namespace

std::vector<SoundRequest> sounding(const World& world) {
    std::vector<SoundRequest> out;
    world.each_object([&](GameObject& o) {
        for (AudioSource* s : o.get_components<AudioSource>()) {
            if (!s->enabled()) continue;
            float gain = effective_volume(*s);
            std::uint64_t key = source_key(*s);
            if (s->is_playing()) out.push_back({key, s->plays(), s->clip, s->time(), s->pitch, gain, s->loop});
            for (const AudioSource::OneShot& shot : s->playing_one_shots())
                out.push_back({key, -1, shot.clip, shot.position, s->pitch, gain * shot.volume_scale, false});
        }
    });
    return out;
}

// At 48000 samples per second the time constant is 240 samples, so each sample covers about 0.4 %
// of the remaining gain change.
AudioMixer::AudioMixer(int rate)
    : rate_(rate), gain_rate_(1.0f - std::exp(-1.0f / (0.005f * static_cast<float>(rate)))) {
    for (const GameClip& c : game_clips())
        clips_.emplace(std::string(c.name), std::make_shared<const std::vector<float>>(synthesise_clip(c.name, rate)));
}

AudioMixer::~AudioMixer() = default;

AudioMixer::Samples AudioMixer::samples(const std::string& clip) {
    auto it = clips_.find(clip);
    return it != clips_.end() ? it->second : clips_.at(std::string(kFallbackClip));
}

void AudioMixer::update(const std::vector<SoundRequest>& requests) {
    for (Voice& v : voices_) v.seen = false;
    for (const SoundRequest& r : requests) {
        Voice* match = nullptr;
        for (Voice& v : voices_) {
            // A voice already seen serves no second request, and a fading one is not revived: the
            // sound gets a new voice.
            if (v.seen || v.ending || v.source != r.source || v.clip != r.clip || (v.play < 0) != (r.play < 0))
                continue;
            // The clip itself is matched by play count alone; its position is not corrected
            // afterwards.
            if (r.play >= 0) {
                if (v.play == r.play) match = &v;
                continue;
            }
            float at = static_cast<float>(v.position / rate_);
            if (std::fabs(at - r.position) < kSameOneShot &&
                (!match ||
                 std::fabs(at - r.position) < std::fabs(static_cast<float>(match->position / rate_) - r.position)))
                match = &v;
        }
        float step = std::fabs(r.pitch);
        if (!match) {
            Samples s = samples(r.clip);
            // A position past the end is clamped to it, so the voice stays silent and the next mix
            // drops it.
            double start = std::clamp(static_cast<double>(r.position) * rate_, 0.0, static_cast<double>(s->size()));
            // A new sound starts at its loudness at once; later changes glide.
            voices_.push_back({r.source, r.play, r.clip, s, start, step, r.gain, r.gain, r.loop});
            match = &voices_.back();
        }
        match->seen = true;
        match->step = step;
        match->target_gain = r.gain;
        match->loop = r.loop;
    }
    // The voice fades instead of being cut, which would click. From full gain it takes about 46 ms
    // to fall below mix's 1e-4 limit.
    for (Voice& v : voices_)
        if (!v.seen) v.ending = true, v.target_gain = 0.0f;
}

void AudioMixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (Voice& v : voices_) {
        const std::vector<float>& s = *v.samples;
        const double n = static_cast<double>(s.size());
        for (int i = 0; i < frames && v.position < n; ++i) {
            auto at = static_cast<std::size_t>(v.position);
            double frac = v.position - static_cast<double>(at);
            // The last sample of a loop blends into the first one; without a loop it blends with
            // itself.
            std::size_t next = at + 1 < s.size() ? at + 1 : (v.loop ? 0 : at);
            float sample = static_cast<float>(s[at] + (s[next] - s[at]) * frac);
            v.gain += (v.target_gain - v.gain) * gain_rate_;
            out[2 * i] += sample * v.gain;
            out[2 * i + 1] += sample * v.gain;
            v.position += v.step;
            // Keeps the overshoot: position 1002.5 in a clip of 1000 samples goes on at 2.5.
            if (v.position >= n && v.loop && n > 0) v.position = std::fmod(v.position, n);
        }
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = limit(out[i]);
    std::erase_if(voices_, [](const Voice& v) {
        return v.position >= static_cast<double>(v.samples->size()) || (v.ending && v.gain < 1e-4f);
    });
}

}  // namespace furrow
