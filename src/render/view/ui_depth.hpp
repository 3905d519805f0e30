#pragma once
// The interface's depths, so that its opaque parts can be drawn before the 3D scene and hide
// what lies under them from the shading. GL-free.
//
// The interface lies nearer than kSceneNearest, where the scene's depth range starts. Each opaque
// primitive (one colour throughout, alpha 1) lies a step nearer than every primitive before it,
// and what blends lies half a step nearer than the opaque one it follows. Drawn opaque parts
// first, then the scene, then the blended parts in order, all tested "less": whatever an opaque
// part covers (the scene, the interface drawn before it) fails the test, and a blended part shows
// over exactly what the painter's order puts under it.

#include "platform/fields.hpp"

namespace furrow {

class UiDepth {
public:
    /// The nearest depth the 3D scene reaches (window depth, 0 nearest, 1 farthest).
    static constexpr float kSceneNearest = 1.0f / 64.0f;
    /// Opaque primitives a frame can have: past them, the rest count as blended.
    static constexpr int kMostOpaque = 16000;

    /// Starts a frame: nothing drawn yet.
    void reset() { opaque_ = 0; }
    /// The depth of the next primitive, which hides what is under it when `opaque` (then left true
    /// only while the frame has steps left).
    float next(bool& opaque) {
        if (opaque && opaque_ >= kMostOpaque) opaque = false;
        if (opaque) return depth(++opaque_);
        return depth(opaque_) - kStep * 0.5f;
    }

private:
    // 2^-20: sixteen steps of a 24-bit depth buffer, so a depth is never rounded onto the next.
    static constexpr float kStep = 1.0f / 1048576.0f;
    static float depth(int opaque) { return kSceneNearest - kStep * static_cast<float>(opaque); }
    static_assert(kSceneNearest - kStep * (kMostOpaque + 1) > 0.0f, "the steps fit above the near plane");
    int opaque_ = 0;
};

/// Whether a flat primitive whose colour goes from `bottom` to `top` (premultiplied or straight:
/// only the alpha counts) hides what is under it.
inline bool hides_under(const Color& bottom, const Color& top) { return bottom.a >= 1.0f && top.a >= 1.0f; }

}  // namespace furrow
