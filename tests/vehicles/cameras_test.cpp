// The self-moving cameras in tiny scenes: circling the garage's chosen vehicle, circling a centre
// point, and gliding into a pose until pitched far enough, then turning slowly.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/vehicles/orbit_camera.hpp"
#include "platform/world.hpp"
#include "vehicles/cameras.hpp"

namespace furrow {
namespace {

// Builds small scenes in a fresh world, runs frames of a chosen length and measures the transforms
// and inputs the camera components leave behind. The base fixture supplies the world, the frame
// loop and an angle measure; a derived one adds the camera, pose and director used by the glide.
// References and stored values are set before the first frame, because the components pick them up
// from there. Where elapsed time has to be exact, a zero-length frame goes first, so the frames
// after it add up to whole seconds.
constexpr float kDt = 1.0f / 60.0f;

class MovingCameras : public ::testing::Test {
protected:
    MovingCameras() {
        log_set_echo(false);
        // The log is reached through free functions, not through the world, so lines from an
        // earlier test could still be in it. Clearing it here ties errors_logged() to the current
        // test.
        log_clear();
        register_game_types();
    }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) w.frame(dt);
    }
    // Angle in degrees between the forward axis of `from` and the line to `point`: 0 when it looks
    // straight at the point, 180 when it looks directly away. The two positions must differ, since
    // a zero vector has no direction to normalize.
    static float angle_to(const Transform& from, const Vec3& point) {
        Vec3 to = glm::normalize(point - from.position());
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN
        // and the comparison in the test would fail; the clamp prevents that.
        return glm::degrees(std::acos(std::clamp(glm::dot(from.forward(), to), -1.0f, 1.0f)));
    }
    static bool errors_logged() {
        for (const LogLine& line : log_lines())
            if (line.level == LogLevel::error) return true;
        return false;
    }

    World w;
};

// ---- BasicCameraInput --------------------------------------------------------------------------

TEST_F(MovingCameras, BasicCameraInputFeedsHorizontalAndVerticalWhileBothNamesAreSet) {
    struct Case {
        const char* x_name;
        const char* y_name;
        // False expects both inputs to stay 0, even when only one of the names is empty.
        bool feeds;
    };
    const Case cases[] = {
        {"Horizontal", "Vertical", true},
        {"Mouse X", "Mouse Y", true},  // the names are not what is read
        {"", "Vertical", false},
        {"Horizontal", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        GameObject* rig = w.create("OrbitRig");
        auto* orbit = rig->add_component<OrbitCamera>();
        auto* input = rig->add_component<BasicCameraInput>();
        input->xInputAxis = c.x_name;
        input->yInputAxis = c.y_name;
        w.input().set_axis("Horizontal", 0.5f);
        w.input().set_axis("Vertical", -0.25f);
        // The mouse axes hold a different value on purpose: a component reading the axes named in
        // the second case would deliver 0.9 instead of 0.5 and -0.25.
        w.input().set_axis("Mouse X", 0.9f);
        w.input().set_axis("Mouse Y", 0.9f);
        frames(1, 0.02f);
        EXPECT_EQ(input->cam.get(), orbit);
        EXPECT_EQ(orbit->x_input, c.feeds ? 0.5f : 0.0f) << c.x_name << "/" << c.y_name;
        EXPECT_EQ(orbit->y_input, c.feeds ? -0.25f : 0.0f) << c.x_name << "/" << c.y_name;
        // The rig goes before the next case starts, so each case begins with a new orbit camera
        // and no earlier rig runs beside it.
        w.destroy_now(rig);
    }
}

// ---- CamRotate ---------------------------------------------------------------------------------

TEST_F(MovingCameras, CamRotateCirclesTheChosenVehicleWhileFacingIt) {
    // Index 2 selects the third child, which the loop below places at x = 20. It is stored before
    // the first frame, when the target is looked up.
    w.prefs().set_int(kAuto, 2);
    GameObject* limos = w.create("_Limos");
    for (int i = 0; i < 3; ++i) {
        GameObject* car = w.create("Auto" + std::to_string(i), &limos->transform());
        car->transform().set_position({10.0f * static_cast<float>(i), 0.0f, 0.0f});
    }
    GameObject* camera = w.create("GarageCamera");
    camera->transform().set_position({20.0f, 2.0f, -8.0f});
    auto* rotate = camera->add_component<CamRotate>();
    rotate->_Limos = limos;
    frames(1);
    ASSERT_EQ(rotate->Target.get(), limos->transform().child(2)) << "the child at index \"Auto\"";

    const Vec3 car{20.0f, 0.0f, 0.0f};
    Vec3 start = camera->transform().position();
    for (int i = 0; i < 120; ++i) {
        frames(1);
        // It faced the car, then slid sideways by one frame's worth.
        EXPECT_LT(angle_to(camera->transform(), car), 0.5f) << "frame " << i;
    }
    // Two seconds at 1 unit a second along a path bending round the car.
    Vec3 moved = camera->transform().position() - start;
    // This measures the chord, not the path: with a ground radius of 8, an arc of 2 units has a
    // chord of 2 * 8 * sin(1/8) ≈ 1.995, well within the tolerance.
    EXPECT_NEAR(glm::length(moved), 2.0f, 0.05f);
    EXPECT_NEAR(moved.y, 0.0f, 0.3f);
    // Height is dropped so that only the ground radius counts. A sideways step of 1/60 at radius 8
    // adds about 0.00002, so 120 steps widen the circle by only about 0.002.
    float before = glm::length(Vec3(start.x, 0, start.z) - car);
    float after = glm::length(Vec3(camera->transform().position().x, 0, camera->transform().position().z) - car);
    EXPECT_NEAR(after, before, 0.3f) << "it goes round the car, not away from it";
}

TEST_F(MovingCameras, CamRotateWithoutSuchAChildIsTheEnginesError) {
    // Index 4 is out of range here, because the parent gets a single child.
    w.prefs().set_int(kAuto, 4);
    GameObject* limos = w.create("_Limos");
    w.create("Auto0", &limos->transform());
    GameObject* camera = w.create("GarageCamera");
    camera->add_component<CamRotate>()->_Limos = limos;
    Vec3 start = camera->transform().position();
    frames(5);
    EXPECT_TRUE(errors_logged());
    EXPECT_EQ(camera->transform().position(), start) << "no target: the camera stays";
}

// ---- cam_rotate --------------------------------------------------------------------------------

TEST_F(MovingCameras, CamRotateCirclesTheCentreAtFourteenDegreesASecond) {
    GameObject* centre = w.create("Centre");
    centre->transform().set_position({1.0f, 5.0f, 2.0f});
    GameObject* object = w.create("Circler");
    object->transform().set_position({11.0f, 3.0f, 2.0f});
    object->add_component<cam_rotate>()->centerpoint = centre;
    // Start-up happens in a frame without elapsed time. A normal frame here could add 14/60 ≈ 0.23
    // degrees and break the tight limits below.
    frames(1, 0.0f);
    frames(60);  // one second
    Quat turn = quat_angle_axis(14.0f, kUp);
    // The offset from the centre is turned about the vertical and added back, which keeps the
    // height difference of -2: the result is about (10.70, 3, -0.42).
    Vec3 expected = Vec3(1.0f, 5.0f, 2.0f) + turn * Vec3(10.0f, -2.0f, 0.0f);
    EXPECT_LT(glm::distance(object->transform().position(), expected), 1e-3f);
    EXPECT_LT(quat_angle(object->transform().rotation(), turn), 0.01f) << "it turns as it goes round";
}

// ---- cameraposition ----------------------------------------------------------------------------

class CameraGlide : public MovingCameras {
protected:
    // Sets up the glide; `pose_euler` is in degrees with the pitch first. Call it once, before any
    // frame, so that the component starts with its references and flag in place.
    void make(const Vec3& pose_euler, bool cam_lerp = true) {
        camera = w.create("Main Camera");
        camera->transform().set_position({10.0f, 0.0f, 0.0f});
        pose = w.create("Pose");
        pose->transform().set_position({0.0f, 0.0f, 10.0f});
        pose->transform().set_euler_angles(pose_euler);
        // The component sits on a third object, so what moves must be the camera it refers to and
        // not its own transform.
        GameObject* director = w.create("Director");
        glide = director->add_component<cameraposition>();
        glide->Cameraa = camera;
        glide->Targetedpofrocame = pose;
        glide->camLerp = cam_lerp;
    }
    GameObject* camera = nullptr;
    GameObject* pose = nullptr;
    cameraposition* glide = nullptr;
};

TEST_F(CameraGlide, ItGlidesOnASphereNotAStraightLine) {
    make({30.0f, 0.0f, 0.0f});
    frames(1, 0.0f);
    frames(1, 0.5f);  // half of the way in one frame
    // The ends are a right angle apart as seen from the origin. The middle of the arc is (7.07, 0,
    // 7.07), 10 away, while the middle of a straight line would be (5, 0, 5), only 7.07 away.
    Vec3 p = camera->transform().position();
    EXPECT_NEAR(glm::length(p), 10.0f, 1e-3f) << "both ends are 10 from the origin, so is the middle";
    EXPECT_NEAR(p.x, p.z, 1e-3f);
    EXPECT_LT(quat_angle(camera->transform().rotation(), quat_from_euler({15.0f, 0.0f, 0.0f})), 0.05f);
    EXPECT_TRUE(glide->camLerp);
}

TEST_F(CameraGlide, APoseNotPitchedFarEnoughIsReachedAndHeld) {
    make({30.0f, 0.0f, 0.0f});  // quaternion x = sin 15° ≈ 0.26
    frames(1, 0.0f);
    // Each frame covers 1/60 of what is left, so after 600 frames about 0.00004 of the way
    // remains, far below both limits.
    frames(600);
    EXPECT_TRUE(glide->camLerp);
    EXPECT_LT(glm::distance(camera->transform().position(), pose->transform().position()), 0.01f);
    EXPECT_LT(quat_angle(camera->transform().rotation(), pose->transform().rotation()), 0.1f);
    Quat held = camera->transform().rotation();
    frames(60);
    EXPECT_LT(quat_angle(camera->transform().rotation(), held), 0.05f) << "no slow turn while gliding";
}

TEST_F(CameraGlide, PitchedFarEnoughTheGlideEndsForGoodAndTheSlowTurnBegins) {
    make({85.0f, 0.0f, 0.0f});  // quaternion x = sin 42.5° ≈ 0.68
    frames(1, 0.0f);
    int frames_gliding = 0;
    // The cap keeps a glide that never ends from hanging the test; the assertion after the loop
    // then reports it.
    while (glide->camLerp && frames_gliding < 1000) {
        frames(1);
        ++frames_gliding;
    }
    ASSERT_FALSE(glide->camLerp);
    EXPECT_GT(camera->transform().rotation().x, 0.6f);
    // From now on the pose no longer pulls: only 15 degrees a second about the world up axis.
    pose->transform().set_position({100.0f, 100.0f, 100.0f});
    Vec3 where = camera->transform().position();
    Quat before = camera->transform().rotation();
    frames(60);
    EXPECT_EQ(camera->transform().position(), where);
    // The turn stands on the left of the product, which makes it a turn about the world's up axis.
    // With the camera pitched this steeply, a turn about its own up axis would give a different
    // rotation.
    EXPECT_LT(quat_angle(camera->transform().rotation(), quat_angle_axis(15.0f, kUp) * before), 0.05f);
}

TEST_F(CameraGlide, WithCamLerpOffItOnlyTurnsAndTheFadingHandlerChangesNothing) {
    make({30.0f, 0.0f, 0.0f}, false);
    frames(1, 0.0f);
    Quat before = camera->transform().rotation();
    // The assertion only shows that a method of this name was found and called; the checks below
    // show that it had no effect on the motion.
    ASSERT_TRUE(call_method(*glide, "FadingCamera"));
    frames(120);
    EXPECT_EQ(camera->transform().position(), Vec3(10.0f, 0.0f, 0.0f));
    // 120 frames are two seconds, and at 15 degrees a second that makes 30.
    EXPECT_LT(quat_angle(camera->transform().rotation(), quat_angle_axis(30.0f, kUp) * before), 0.05f);
    EXPECT_FALSE(errors_logged());
}

}  // namespace
}  // namespace furrow
