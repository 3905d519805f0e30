#pragma once
// Sound sources. The headless build plays nothing but keeps time: a source knows what it plays,
// for how long, and when a clip that does not loop has ended. Playback runs on real frame time,
// so sounds go on while the game is paused by the time scale. The desktop mixer reads the state.

#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

/// Sets how long a clip lasts, in seconds (negative counts as 0).
void set_clip_length(const std::string& name, float seconds);
/// How long a clip lasts: as set, else 1 s; 0 for no clip ("").
float clip_length(const std::string& name);

class AudioSource : public Behaviour {
    FURROW_TYPE(AudioSource)

public:
    std::string clip;
    /// 0..1; kept in range by the setter and after a field write.
    float volume = 1.0f;
    /// Playback speed; a clip lasts its length divided by the pitch.
    float pitch = 1.0f;
    bool loop = false;
    bool play_on_awake = false;
    bool mute = false;

    /// A sound started by play_one_shot, playing over the clip until it ends.
    struct OneShot {
        std::string clip;
        float volume_scale = 1.0f;
        float position = 0.0f;  // seconds into the clip
    };

    /// Starts the clip from its beginning. A disabled source, or one on an inactive object,
    /// logs "Can not play a disabled audio source" and stays silent.
    void play();
    /// Stops the clip and every one-shot.
    void stop();
    /// Halts playback where it is; unpause() goes on from there, play() starts over.
    void pause();
    void unpause();
    /// Plays `clip` once over whatever plays, at volume × volume_scale.
    void play_one_shot(const std::string& one_shot_clip, float volume_scale = 1.0f);
    bool is_playing() const { return is_playing_; }
    bool is_paused() const { return paused_; }
    /// How many times play() started the clip; how many one-shots were started.
    int plays() const { return plays_; }
    int one_shots() const { return one_shots_; }
    /// Seconds into the clip.
    float time() const { return position_; }
    const std::vector<OneShot>& playing_one_shots() const { return playing_one_shots_; }
    void set_volume(float v);

    void on_enable() override;
    void on_disable() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<AudioSource>& m);

private:
    bool can_play() const;
    bool is_playing_ = false;
    bool paused_ = false;
    bool resume_clip_ = false;  // the clip was playing when paused (not only one-shots)
    int plays_ = 0;
    int one_shots_ = 0;
    float position_ = 0.0f;
    std::vector<OneShot> playing_one_shots_;
};

/// The loudness the mixer plays a source at: its volume times the master volume, 0 when muted.
float effective_volume(const AudioSource& source);

}  // namespace furrow
