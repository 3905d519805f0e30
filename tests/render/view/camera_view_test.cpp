// The camera's matrices in the engine's left-handed frame: what is ahead lands in the middle of
// the screen, the camera's right is the screen's right, depth runs near to far, culling keeps
// what is in view, the sun's box covers the camera's surroundings, and the meshes' front faces
// are the ones this view sees counter-clockwise.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render_model/camera.hpp"
#include "platform/world.hpp"
#include "render/view/camera_view.hpp"
#include "render/view/mesh_library.hpp"

namespace furrow {
namespace {

struct Pose {
    const char* what;
    Vec3 position;
    Vec3 euler;
};

const Pose kPoses[] = {
    {"at the origin looking along +z", {0, 0, 0}, {0, 0, 0}},
    {"turned right, looking along +x", {3, 1, -2}, {0, 90, 0}},
    {"behind a tractor, looking down", {0, 6, -10}, {25, 0, 0}},
    {"turned and rolled", {-4, 2, 7}, {10, 215, 30}},
};

TEST(CameraView, WhatIsAheadLandsInTheMiddleAndTheCamerasRightOnTheRight) {
    for (const Pose& p : kPoses) {
        const Quat q = quat_from_euler(p.euler);
        const CameraView v = make_camera_view(p.position, q, 60.0f, 16.0f / 9.0f, 0.3f, 1000.0f);
        const Vec3 ahead = p.position + q * kForward * 10.0f;
        const glm::vec4 centre = to_clip(v, ahead);
        EXPECT_NEAR(centre.x, 0.0f, 1e-5f) << p.what;
        EXPECT_NEAR(centre.y, 0.0f, 1e-5f) << p.what;
        EXPECT_GT(centre.w, 0.0f) << p.what;
        EXPECT_GT(to_clip(v, ahead + q * kRight).x, 0.05f) << p.what;
        EXPECT_NEAR(to_clip(v, ahead + q * kRight).y, 0.0f, 1e-5f) << p.what;
        EXPECT_GT(to_clip(v, ahead + q * kUp).y, 0.05f) << p.what;
        EXPECT_LT(to_clip(v, p.position - q * kForward * 5.0f).w, 0.0f) << p.what << ": behind";
        EXPECT_NEAR(glm::dot(v.right, q * kRight), 1.0f, 1e-5f) << p.what;
    }
}

TEST(CameraView, DepthRunsFromTheNearPlaneToTheFarOne) {
    const CameraView v = make_camera_view({0, 0, 0}, Quat(1, 0, 0, 0), 60.0f, 1.5f, 0.5f, 200.0f);
    EXPECT_NEAR(to_clip(v, {0, 0, 0.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(to_clip(v, {0, 0, 200.0f}).z, 1.0f, 1e-4f);
    EXPECT_LT(to_clip(v, {0, 0, 5}).z, to_clip(v, {0, 0, 50}).z);
}

TEST(CameraView, TheFieldOfViewIsVerticalAndTheAspectWidensIt) {
    // At the edge of a 90 degree view a point one unit up at distance one sits on the top edge.
    const CameraView v = make_camera_view({0, 0, 0}, Quat(1, 0, 0, 0), 90.0f, 2.0f, 0.1f, 100.0f);
    EXPECT_NEAR(to_clip(v, {0, 1, 1}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(to_clip(v, {2, 0, 1}).x, 1.0f, 1e-5f);
}

TEST(CameraView, ASceneCameraDrawsFromItsObjectsPose) {
    World w;
    GameObject* o = w.create("Main Camera");
    o->transform().set_position({1, 5, -8});
    o->transform().set_euler_angles({20, 30, 0});
    auto* cam = o->add_component<Camera>();
    cam->field_of_view = 50.0f;
    const CameraView v = camera_view(*cam, 16.0f / 9.0f);
    const glm::vec4 c = to_clip(v, o->transform().position() + o->transform().forward() * 20.0f);
    EXPECT_NEAR(c.x, 0.0f, 1e-5f);
    EXPECT_NEAR(c.y, 0.0f, 1e-5f);
    EXPECT_NEAR(v.tan_half_fov, std::tan(glm::radians(25.0f)), 1e-6f);
}

TEST(Frustum, KeepsWhatIsInViewAndDropsWhatIsNot) {
    const CameraView v = make_camera_view({0, 2, 0}, quat_from_euler({0, 90, 0}), 60.0f, 16.0f / 9.0f, 0.3f, 100.0f);
    const Frustum f = frustum_of(v.view_projection);
    struct Case {
        const char* what;
        Vec3 centre;
        float radius;
        bool seen;
    };
    const Case cases[] = {
        {"ahead", {20, 2, 0}, 1, true},
        {"behind", {-20, 2, 0}, 1, false},
        {"far off to the side", {20, 2, 60}, 1, false},
        {"straddling the edge", {20, 2, 21.5f}, 2, true},
        {"just past the edge", {20, 2, 21.5f}, 0.3f, false},
        {"beyond the far plane", {150, 2, 0}, 5, false},
        {"a big ground around the camera", {0, 0, 0}, 70, true},
    };
    for (const Case& c : cases) EXPECT_EQ(f.sees(c.centre, c.radius), c.seen) << c.what;
}

TEST(ShadowView, CoversTheGroundAheadOfTheCameraInWholeTexels) {
    const Vec3 sun = glm::normalize(Vec3(0.4f, -1.0f, 0.6f));
    const CameraView v = make_camera_view({0, 8, -12}, quat_from_euler({30, 0, 0}), 60.0f, 16.0f / 9.0f, 0.3f, 500.0f);
    const ShadowView s = shadow_view(v, sun, 30.0f, 1024);
    // What the camera looks at is inside the map, in 0..1.
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(10, 0, 5), Vec3(-10, 2, 10)}) {
        const glm::vec4 t = s.texture_matrix * glm::vec4(p, 1.0f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GT(t[i], 0.0f) << i;
            EXPECT_LT(t[i], 1.0f) << i;
        }
    }
    // Along the light, nearer the sun is smaller depth.
    const glm::vec4 low = s.texture_matrix * glm::vec4(Vec3(0, 0, 0), 1.0f);
    const glm::vec4 high = s.texture_matrix * glm::vec4(Vec3(0, 0, 0) - sun * 5.0f, 1.0f);
    EXPECT_LT(high.z, low.z);
    EXPECT_NEAR(high.x, low.x, 1e-5f);
    // Moving the camera a little moves the box by whole texels or not at all.
    const CameraView moved = make_camera_view({0.013f, 8, -12}, quat_from_euler({30, 0, 0}), 60.0f, 16.0f / 9.0f, 0.3f, 500.0f);
    const ShadowView s2 = shadow_view(moved, sun, 30.0f, 1024);
    const glm::vec4 a = s.texture_matrix * glm::vec4(Vec3(3, 0, 4), 1.0f);
    const glm::vec4 b = s2.texture_matrix * glm::vec4(Vec3(3, 0, 4), 1.0f);
    for (int i = 0; i < 2; ++i) {
        const float texels = (a[i] - b[i]) * 1024.0f;
        EXPECT_NEAR(texels, std::round(texels), 1e-2f) << i;
    }
}

// A box seen from outside along each axis: exactly the two triangles of the facing side are
// counter-clockwise on screen (GL's front faces); all the others turn away.
TEST(CameraView, TheFacingSideOfAMeshIsCounterClockwiseOnScreen) {
    const MeshData box = build_mesh(mesh_key("box", Vec3(1), 12));
    const Vec3 sides[] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const Vec3& side : sides) {
        const Vec3 eye = side * 4.0f;
        const Vec3 up = std::abs(side.y) > 0.5f ? kForward : kUp;
        const CameraView v = make_camera_view(eye, quat_look_rotation(-side, up), 60.0f, 1.0f, 0.1f, 100.0f);
        int front = 0;
        for (std::size_t t = 0; t < box.triangle_count(); ++t) {
            glm::vec2 p[3];
            for (int k = 0; k < 3; ++k) p[k] = glm::vec2(to_clip(v, box.vertices[box.indices[t * 3 + k]].position));
            const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
            const Vec3 normal = box.vertices[box.indices[t * 3]].normal;
            if (area > 1e-6f) {
                ++front;
                EXPECT_GT(glm::dot(normal, side), 0.99f) << "a triangle facing away is front-facing";
            }
        }
        EXPECT_EQ(front, 2) << "from " << side.x << "," << side.y << "," << side.z;
    }
}

}  // namespace
}  // namespace furrow
