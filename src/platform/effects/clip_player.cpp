/*
 * Binds a clip's tracks to transforms and writes their poses. start records each part's rest pose,
 * apply computes and stores the offsets for a time, and after release the settle calls shrink the
 * stored sine offsets until stop forgets the clip. Both apply and settle write through pose, which
 * rebuilds from rest each time, so nothing accumulates between frames.
 */
#include "platform/effects/clip_player.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace furrow {

void ClipPlayer::start(const ClipDefinition* clip, Transform& root) {
    // Removes what is left of the old swings before rest poses are taken below, or a half-settled
    // swing would become part of the new rest. It must precede stop(), which drops the parts and
    // tracks that pose() needs.
    if (settling()) pose(0.0f);
    stop();
    if (!clip) return;
    for (const ClipTrack& track : clip->parsed()) {
        Transform* target = track.path.empty() ? &root : root.find(track.path);
        if (!target) continue;  // a part renamed or removed since the scene loaded
        // Tracks on the same transform share one Part, so they build on one rest pose instead of
        // overwriting each other.
        std::size_t part = 0;
        while (part < parts_.size() && parts_[part].transform.get() != target) ++part;
        if (part == parts_.size())
            parts_.push_back({target, {target->local_position(), target->local_rotation(), target->local_scale()}, {}});
        tracks_.push_back({track, part});
    }
}

void ClipPlayer::stop() {
    parts_.clear();
    tracks_.clear();
    releasing_ = false;
    settled_ = 0.0f;
}

void ClipPlayer::release() {
    // A second release must not set settled_ back to 0, or the settling would start over.
    if (tracks_.empty() || releasing_) return;
    releasing_ = true;
    settled_ = 0.0f;
}

void ClipPlayer::apply(float seconds, float weight, const Parameters& parameters) {
    for (Bound& b : tracks_) {
        // The offset is kept so that settle() can pose again without the clip's time or
        // parameters.
        b.last = b.track.value(seconds) * weight;
        if (!b.track.parameter.empty() && parameters) b.last *= parameters(b.track.parameter);
    }
    pose(1.0f);
}

void ClipPlayer::settle(float seconds) {
    if (!settling()) return;
    settled_ += seconds;
    // Falls linearly: 0.1 s after release the share is 1 - 0.1 / 0.25 = 0.6, so a swing let go at
    // 10 stands at 6. The clamp makes the end exactly 0, which the test below relies on, and that
    // last pose puts swings at rest before stop().
    float share = std::clamp(1.0f - settled_ / kSettleSeconds, 0.0f, 1.0f);
    pose(share);
    if (share == 0.0f) stop();
}

void ClipPlayer::pose(float swing_share) {
    // Every part goes back to rest first, so that several tracks on one part add up.
    for (Part& p : parts_) p.now = p.rest;
    for (const Bound& b : tracks_) {
        float v = b.track.curve == ClipTrack::Curve::sine ? b.last * swing_share : b.last;
        Pose& now = parts_[b.part].now;
        switch (b.track.property) {
            // Multiplying on the right turns about the part's own axis as earlier tracks left it,
            // so the order of rotation tracks matters. Scale factors multiply: two tracks at 0.1
            // give 1.21.
            case ClipTrack::Property::rotation: now.rotation = now.rotation * glm::angleAxis(glm::radians(v), b.track.axis); break;
            case ClipTrack::Property::position: now.position += b.track.axis * v; break;
            case ClipTrack::Property::scale: now.scale *= Vec3(1.0f) + b.track.axis * v; break;
        }
    }
    for (const Part& p : parts_) {
        Transform* target = p.transform.get();
        if (!target) continue;
        target->set_local_position(p.now.position);
        target->set_local_rotation(p.now.rotation);
        target->set_local_scale(p.now.scale);
    }
}

}  // namespace furrow
