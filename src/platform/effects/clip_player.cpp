#include "platform/effects/clip_player.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace furrow {

void ClipPlayer::start(const ClipDefinition* clip, Transform& root) {
    stop();
    if (!clip) return;
    clip_ = clip->clip;
    for (const ClipTrack& track : clip->parsed()) {
        Transform* target = track.path.empty() ? &root : root.find(track.path);
        if (!target) continue;  // a part renamed or removed since the scene loaded
        std::size_t part = 0;
        while (part < parts_.size() && parts_[part].transform.get() != target) ++part;
        if (part == parts_.size())
            parts_.push_back({target, target->local_position(), target->local_rotation(), target->local_scale()});
        tracks_.push_back({track, part});
    }
}

void ClipPlayer::stop() {
    clip_.clear();
    parts_.clear();
    tracks_.clear();
}

void ClipPlayer::apply(float seconds, float weight, const Parameters& parameters) {
    // Every part goes back to rest first, so that several tracks on one part add up.
    std::vector<Vec3> position(parts_.size()), scale(parts_.size());
    std::vector<Quat> rotation(parts_.size());
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        position[i] = parts_[i].position;
        rotation[i] = parts_[i].rotation;
        scale[i] = parts_[i].scale;
    }
    for (const Bound& b : tracks_) {
        const ClipTrack& t = b.track;
        float v = t.value(seconds) * weight;
        if (!t.parameter.empty() && parameters) v *= parameters(t.parameter);
        switch (t.property) {
            case ClipTrack::Property::rotation:
                rotation[b.part] = rotation[b.part] * glm::angleAxis(glm::radians(v), t.axis);
                break;
            case ClipTrack::Property::position: position[b.part] += t.axis * v; break;
            case ClipTrack::Property::scale: scale[b.part] *= Vec3(1.0f) + t.axis * v; break;
        }
    }
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        Transform* target = parts_[i].transform.get();
        if (!target) continue;
        target->set_local_position(position[i]);
        target->set_local_rotation(rotation[i]);
        target->set_local_scale(scale[i]);
    }
}

}  // namespace furrow
