/*
 * Synthesises the game's sounds from sine waves and seeded noise, with no sample data.
 * synthesise_clip() looks a name up in kClips, allocates a zeroed buffer of that clip's length and
 * hands it to one generator, which fills it in place and scales it to a peak below 1. One-shots
 * finish with fade_ends(), while loops are built from material that meets itself at the seam:
 * whole cycles, cross-faded noise or tones that wrap round. The lengths in kClips are therefore
 * tied to the generators, and register_game_clip_lengths() passes the same ones to the audio
 * model.
 */
#include "app/game_clips.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/audio.hpp"

namespace furrow {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The fallback must stay last, since synthesise_clip() starts from kClips.back(). Loop lengths
// match the timing written into the generators: music() lays four bars of 2 s into its 8 s, and
// water() scatters its droplets over 2 s.
constexpr std::array kClips = {
    GameClip{"engine", 1.0f, true},      GameClip{"click", 0.08f, false},       GameClip{"ui_click", 0.08f, false},
    GameClip{"win", 1.8f, false},        GameClip{"fail", 1.6f, false},         GameClip{"harvest", 1.0f, true},
    GameClip{"water", 2.0f, true},       GameClip{"farm_ambience", 8.0f, true}, GameClip{"menu_music", 8.0f, true},
    GameClip{"level_music", 8.0f, true}, GameClip{kFallbackClip, 0.05f, false},
};

// A small fixed noise source, so every run makes the same clips.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed) {}
    double next() {
        // These xorshift steps keep a non-zero state non-zero, but a zero seed would stay zero and
        // give a constant -1, so each user passes a non-zero seed.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 maps the 32-bit state onto 0..2, and the subtraction moves that to
        // -1..1.
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// A one-pole low-pass filter.
struct LowPass {
    double a, y = 0.0;
    // a is the share of the gap to the input closed at each sample: at 44100 samples a second a
    // 400 Hz cutoff gives about 0.055 and a 5000 Hz one about 0.51.
    LowPass(double cutoff, int rate) : a(1.0 - std::exp(-2.0 * kPi * cutoff / rate)) {}
    double operator()(double x) { return y += a * (x - y); }
};

// Twelve semitones double the frequency: 3 gives about 523.3 Hz and -12 gives 220 Hz.
double note(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }

// A plucked or bell-like tone added into a loop buffer (wrapping round, so tails cross the seam)
// or a one-shot buffer (cut at the end).
void add_tone(std::vector<float>& out, int rate, double start, double freq, double length, double gain, double decay,
              bool wrap, std::initializer_list<double> harmonics = {1.0, 0.5, 0.25}) {
    auto first = static_cast<std::size_t>(start * rate);
    auto count = static_cast<std::size_t>(length * rate);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if (at >= out.size()) {
            if (!wrap) break;
            // The modulo also copes with a start beyond the end. It needs a non-empty buffer,
            // which synthesise_clip() ensures by returning early.
            at %= out.size();
        }
        double t = static_cast<double>(i) / rate;
        // A linear rise over the first 4 ms avoids a click at the onset; the exponential then
        // falls to about 37% after `decay` seconds.
        double env = std::exp(-t / decay) * std::min(1.0, t / 0.004);
        double v = 0.0;
        int k = 1;
        // k numbers the partials, so the list {1.0, 0.3} is the fundamental plus its double at 0.3
        // of the strength.
        for (double h : harmonics) v += h * std::sin(2.0 * kPi * freq * k++ * t);
        out[at] += static_cast<float>(gain * env * v);
    }
}

void normalise(std::vector<float>& s, float peak) {
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::fabs(v));
    // A silent buffer is left alone, as scaling it would divide by zero.
    if (top <= 0.0f) return;
    for (float& v : s) v *= peak / top;
}

// Short fades at both ends of a one-shot, so it starts and stops without a click.
void fade_ends(std::vector<float>& s, int rate) {
    // That is 5 ms, or 220 samples at 44100, capped at half the clip so the two fades can't
    // overlap. With n at 0 the loop is skipped and nothing is divided by it.
    std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(rate / 200));
    for (std::size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// Noise made seamless: the tail of a longer run is faded into the head.
std::vector<float> looping_noise(std::size_t n, int rate, double cutoff, std::uint32_t seed) {
    // The cross-fade takes a tenth of a second, so n must be at least rate / 10 or the writes to
    // out run past its end. The shortest loop using it lasts 1 s.
    std::size_t overlap = static_cast<std::size_t>(rate / 10);
    Noise noise(seed);
    LowPass lp(cutoff, rate);
    std::vector<float> raw(n + overlap);
    for (float& v : raw) v = static_cast<float>(lp(noise.next()));
    std::vector<float> out(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 0; i < overlap; ++i) {
        // At i = 0 the output is purely raw[n], the sample that followed raw[n - 1] in the run.
        // The loop's last sample therefore leads straight into its first, and the head fades back
        // to its own noise after that.
        float g = static_cast<float>(i) / static_cast<float>(overlap);
        out[i] = out[i] * g + raw[n + i] * (1.0f - g);
    }
    return out;
}

void engine(std::vector<float>& s, int rate) {
    // Whole cycles of 50 Hz and 25 Hz in one second, so the loop has no seam.
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double v = 0.0;
        // Twelve harmonics of 50 Hz at strength 1/k make a buzz; the k * 0.7 phase offsets keep
        // them from all starting at zero together.
        for (int k = 1; k <= 12; ++k) v += std::sin(2.0 * kPi * 50.0 * k * t + k * 0.7) / k;
        v += 0.6 * std::sin(2.0 * kPi * 25.0 * t);
        v *= 1.0 + 0.35 * std::sin(2.0 * kPi * 25.0 * t + 1.3);
        s[i] = static_cast<float>(v);
    }
    normalise(s, 0.7f);
}

void synth_click(std::vector<float>& s, int rate, double freq, double decay, float peak) {
    Noise noise(7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        // Three layers die away at different speeds: the tone, a softer octave below that lasts
        // half as long again, and a 2 ms burst of noise for the attack.
        double v = std::sin(2.0 * kPi * freq * t) * std::exp(-t / decay) +
                   0.5 * std::sin(2.0 * kPi * freq * 0.5 * t) * std::exp(-t / (decay * 1.5)) +
                   0.3 * noise.next() * std::exp(-t / 0.002);
        s[i] = static_cast<float>(v);
    }
    normalise(s, peak);
    fade_ends(s, rate);
}

void win(std::vector<float>& s, int rate) {
    const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    // The notes start 0.14 s apart and the last one rings longest: from 0.42 s for 1.35 s, ending
    // at 1.77 s, just inside the 1.8 s clip.
    for (int k = 0; k < 4; ++k)
        add_tone(s, rate, 0.14 * k, note(notes[k]), k == 3 ? 1.35 : 0.6, k == 3 ? 1.0 : 0.8, k == 3 ? 0.45 : 0.2, false,
                 {1.0, 0.4, 0.2, 0.1});
    add_tone(s, rate, 0.42, note(22), 1.2, 0.25, 0.35, false, {1.0});  // a sparkle on top
    normalise(s, 0.8f);
    fade_ends(s, rate);
}

void fail(std::vector<float>& s, int rate) {
    const int notes[] = {-2, -3, -4, -5};  // G4 F#4 F4 E4, falling
    for (int k = 0; k < 4; ++k) {
        // Notes are 0.28 s apart but 0.3 s long, so each of the first three overlaps the next by
        // 20 ms, the length of its attack. The last runs from 0.84 s to 1.59 s of the 1.6 s clip.
        double start = 0.28 * k, len = k == 3 ? 0.75 : 0.3;
        double freq = note(notes[k]);
        for (std::size_t i = 0; i < static_cast<std::size_t>(len * rate); ++i) {
            std::size_t at = static_cast<std::size_t>(start * rate) + i;
            if (at >= s.size()) break;
            double t = static_cast<double>(i) / rate;
            double vib = k == 3 ? 4.0 * std::sin(2.0 * kPi * 5.0 * t) : 0.0;
            double env = std::min(1.0, t / 0.02) * (k == 3 ? std::exp(-t / 0.4) : std::exp(-t / 0.25));
            // vib multiplies t as well, so the wobble in phase widens as the last note goes on.
            double ph = 2.0 * kPi * (freq + vib) * t;
            s[at] += static_cast<float>(env * (std::sin(ph) + 0.45 * std::sin(2 * ph) + 0.3 * std::sin(3 * ph)));
        }
    }
    normalise(s, 0.75f);
    fade_ends(s, rate);
}

void harvest(std::vector<float>& s, int rate) {
    std::vector<float> swish = looping_noise(s.size(), rate, 2500.0, 11);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        // chop runs 0..1 and its square sets the noise gain between 0.35 and 1. Both 12 Hz and 80
        // Hz complete whole cycles in the 1 s loop.
        double chop = 0.5 + 0.5 * std::sin(2.0 * kPi * 12.0 * t);  // twelve cuts a second
        s[i] = static_cast<float>(swish[i] * (0.35 + 0.65 * chop * chop) + 0.4 * std::sin(2.0 * kPi * 80.0 * t) * chop);
    }
    normalise(s, 0.7f);
}

void water(std::vector<float>& s, int rate) {
    std::vector<float> hiss = looping_noise(s.size(), rate, 5000.0, 23);
    std::vector<float> body = looping_noise(s.size(), rate, 600.0, 29);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.6f * hiss[i] + 1.4f * body[i];
    // Droplets at fixed places, wrapping round the loop.
    Noise pick(31);
    for (int k = 0; k < 14; ++k) {
        // next() is mapped from -1..1 to 0..1, then spread over the clip's 2 s. The draw for the
        // time comes before the one for the pitch; swapping them changes the sound.
        double at = (pick.next() * 0.5 + 0.5) * 2.0;
        add_tone(s, rate, at, 1200.0 + 900.0 * (pick.next() * 0.5 + 0.5), 0.05, 0.15, 0.012, true, {1.0});
    }
    normalise(s, 0.6f);
}

void ambience(std::vector<float>& s, int rate) {
    std::vector<float> wind = looping_noise(s.size(), rate, 400.0, 41);
    double len = static_cast<double>(s.size()) / rate;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        // The swell makes exactly one cycle over the whole clip, so its level agrees at the seam.
        s[i] = static_cast<float>(wind[i] * (0.7 + 0.3 * std::sin(2.0 * kPi * t / len)));
    }
    // Levelling the wind before the chirps are added fixes the balance between them; the second
    // call only scales the mix.
    normalise(s, 0.25f);
    // Bird calls: short rising chirps in threes.
    const double calls[] = {0.8, 3.1, 5.4, 6.9};
    for (double c : calls)
        for (int k = 0; k < 3; ++k) {
            double start = c + 0.11 * k;
            for (std::size_t i = 0; i < static_cast<std::size_t>(0.07 * rate); ++i) {
                double t = static_cast<double>(i) / rate;
                std::size_t at = (static_cast<std::size_t>(start * rate) + i) % s.size();
                // Since the phase is f * t, the heard pitch climbs twice as fast as f: from 2600
                // Hz to about 4560 Hz at the end of the 0.07 s.
                double f = 2600.0 + 14000.0 * t;
                double env = std::sin(kPi * t / 0.07);
                s[at] += static_cast<float>(0.12 * env * std::sin(2.0 * kPi * f * t));
            }
        }
    normalise(s, 0.45f);
}

// Sixteen beats at 120 a minute: four chords of four beats, an arpeggio in eighths over a bass.
void music(std::vector<float>& s, int rate, const std::array<std::array<int, 3>, 4>& chords, double lead_gain) {
    const double beat = 0.5;
    for (int c = 0; c < 4; ++c) {
        const auto& chord = chords[static_cast<std::size_t>(c)];
        double bar = c * 4 * beat;
        // The bass plays the chord's first note two octaves down: 3 becomes -21, about 131 Hz.
        add_tone(s, rate, bar, note(chord[0] - 24), 1.9, 0.5, 0.6, true, {1.0, 0.3});
        add_tone(s, rate, bar + 2 * beat, note(chord[0] - 24), 0.9, 0.35, 0.4, true, {1.0, 0.3});
        const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int k = 0; k < 8; ++k) {
            // The sixth eighth of each bar jumps up an octave.
            int n = chord[static_cast<std::size_t>(pattern[k])] + (k == 5 ? 12 : 0);
            // The last eighth starts at 7.75 s and lasts 0.45 s, so its final 0.2 s wraps on to
            // the start of the loop.
            add_tone(s, rate, bar + k * beat * 0.5, note(n), 0.45, lead_gain, 0.16, true, {1.0, 0.35, 0.15});
        }
    }
    normalise(s, 0.5f);
}

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const GameClip> game_clips() { return kClips; }

void register_game_clip_lengths() {
    for (const GameClip& c : kClips) set_clip_length(std::string(c.name), c.seconds);
}

std::vector<float> synthesise_clip(std::string_view name, int rate) {
    // An unknown name leaves this pointer on the fallback, whose own name then reaches the last
    // branch below.
    const GameClip* clip = &kClips.back();
    for (const GameClip& c : kClips)
        if (c.name == name) clip = &c;
    // Rounded to the nearest sample: 0.08 s at 44100 gives 3528. The generators add into the
    // buffer or overwrite it, so it has to start at zero.
    std::vector<float> s(static_cast<std::size_t>(std::lround(clip->seconds * rate)), 0.0f);
    // A rate of 0 ends here, before add_tone() or ambience() could take a modulo by zero.
    if (s.empty()) return s;
    std::string_view n = clip->name;
    if (n == "engine")
        engine(s, rate);
    else if (n == "click" || n == "ui_click")
        synth_click(s, rate, 1800.0, 0.012, 0.7f);
    else if (n == "win")
        win(s, rate);
    else if (n == "fail")
        fail(s, rate);
    else if (n == "harvest")
        harvest(s, rate);
    else if (n == "water")
        water(s, rate);
    else if (n == "farm_ambience")
        ambience(s, rate);
    // Semitones from A4: C major's I V vi IV, and a brighter IV I V I for the levels.
    else if (n == "menu_music")
        music(s, rate, {{{3, 7, 10}, {-2, 2, 5}, {0, 3, 7}, {-4, 0, 3}}}, 0.35);
    else if (n == "level_music")
        music(s, rate, {{{-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}, {3, 7, 10}}}, 0.3);
    else
        synth_click(s, rate, 1200.0, 0.008, 0.35f);
    return s;
}

}  // namespace furrow
