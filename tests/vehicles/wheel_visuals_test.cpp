// The wheel models: each spins about its own axis by its rule, frame by frame, from "rot", from
// the joystick's "Vertical" axis, or (the menu's) at a steady rate.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/vehicles/wheel_collider.hpp"
#include "platform/world.hpp"
#include "vehicles/control_setting.hpp"
#include "vehicles/wheel_visuals.hpp"

namespace furrow {
namespace {

// Fixture for wheels driven by hand-set inputs. A test sets preferences, input or time scale on
// world_, adds one wheel component to the model from wheel(), runs frames() and compares the local
// rotation with the start tilt plus an expected spin.
class WheelVisuals : public ::testing::Test {
protected:
    WheelVisuals() {
        log_set_echo(false);
        register_game_types();
        fresh_world();
    }
    /// Each case of a table starts in a world of its own.
    void fresh_world() {
        // The old world is destroyed before the new one is built; assigning alone would construct
        // the second while the first still existed. Settings do not carry over, so each case sets
        // its own and calls wheel() again.
        world_.reset();
        world_ = std::make_unique<World>();
    }
    /// A wheel model under a machine body that is turned, so local and world axes differ.
    GameObject* wheel() {
        GameObject* body = world_->create("Body");
        body->transform().set_euler_angles({0.0f, 90.0f, 0.0f});
        GameObject* model = world_->create("Wheel", &body->transform());
        // The 10 degree tilt must match the one in turned(). With it, a spin about the model's own
        // right axis differs from one about the parent's.
        model->transform().set_local_euler_angles({0.0f, 0.0f, 10.0f});
        return model;
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) world_->frame(dt);
    }
    /// The wheel's local rotation after turning `degrees` about its own `axis` from where it started.
    static Quat turned(const Vec3& axis, float degrees) {
        // The spin is the right-hand factor, so it acts in the tilted model's own axes; swapping
        // the factors would turn about the parent's axis instead.
        return quat_from_euler({0.0f, 0.0f, 10.0f}) * quat_angle_axis(degrees, axis);
    }
    static void expect_turned(const GameObject* model, const Vec3& axis, float degrees, const std::string& what) {
        // Only orientations are compared, so a whole extra turn would not show. Expected angles
        // are best kept well below 360 degrees.
        EXPECT_LT(quat_angle(model->transform().local_rotation(), turned(axis, degrees)), 0.05f)
            << what << ": expected " << degrees << " degrees";
    }

    std::unique_ptr<World> world_;
};

TEST_F(WheelVisuals, WheelRotTurnsSixDegreesBackwardsPerUnitOfRotEachFrame) {
    struct Case {
        float rot;
        float dt;
    };
    // Per frame, not per second: the frame time does not matter.
    const Case cases[] = {{1.0f, 1.0f / 60.0f}, {1.0f, 1.0f / 20.0f}, {-0.5f, 1.0f / 60.0f}, {0.0f, 1.0f / 60.0f}};
    for (const Case& c : cases) {
        fresh_world();
        world_->prefs().set_float(kRot, c.rot);
        GameObject* model = wheel();
        model->add_component<WheelRot>();
        frames(10, c.dt);
        // After ten frames rot 1 gives -60 degrees at either frame time, rot -0.5 gives +30, and
        // rot 0 leaves the start tilt.
        expect_turned(model, kRight, c.rot * -6.0f * 10.0f, "rot " + std::to_string(c.rot));
    }
}

TEST_F(WheelVisuals, WheelRotFollowsRotAsItChanges) {
    GameObject* model = wheel();
    model->add_component<WheelRot>();
    world_->prefs().set_float(kRot, 2.0f);
    frames(3, 1.0f / 60.0f);
    world_->prefs().set_float(kRot, -1.0f);
    frames(2, 1.0f / 60.0f);
    // Three frames at -12 and two at +6 add up to -24 degrees. A wheel that kept the first value
    // of 2 would end at -60.
    expect_turned(model, kRight, 3 * -12.0f + 2 * 6.0f, "rot 2 then -1");
}

TEST_F(WheelVisuals, JoystickWheelsTurnByTheVerticalAxisInScaledTime) {
    struct Case {
        const char* type;
        float vertical;
        // Degrees per second of scaled time with the axis fully pushed.
        float rotate_value;
        float time_scale;
        Vec3 axis;
        // Direction of the spin about the axis for a positive vertical input.
        float sign;
    };
    const Case cases[] = {
        {"WheelRotate", 1.0f, 5.0f, 1.0f, kRight, 1.0f},
        {"WheelRotate", -0.5f, 200.0f, 1.0f, kRight, 1.0f},
        {"WheelRotate", 1.0f, 100.0f, 0.5f, kRight, 1.0f},
        {"WheelRotate", 0.0f, 100.0f, 1.0f, kRight, 1.0f},
        {"buggiwheelrotator", 1.0f, 5.0f, 1.0f, kForward, -1.0f},
        {"buggiwheelrotator", -0.5f, 200.0f, 1.0f, kForward, -1.0f},
        {"buggiwheelrotator", 1.0f, 100.0f, 0.5f, kForward, -1.0f},
    };
    for (const Case& c : cases) {
        fresh_world();
        world_->input().set_axis("Vertical", c.vertical);
        world_->time().time_scale = c.time_scale;
        GameObject* model = wheel();
        // The component type is a template argument, so the table's name has to be matched here.
        // Any name other than WheelRotate is taken as buggiwheelrotator.
        if (std::string(c.type) == "WheelRotate")
            model->add_component<WheelRotate>()->RotateValue = c.rotate_value;
        else
            model->add_component<buggiwheelrotator>()->RotateValue = c.rotate_value;
        // A frame of zero length runs before the start rotation is read, so whatever the component
        // does to the model in its first frame stays out of the measured turn.
        frames(1, 0.0f);
        Quat start = model->transform().local_rotation();
        frames(60, 1.0f / 60.0f);  // one second of real time
        // For example, vertical -0.5 with value 200 gives -100 degrees for WheelRotate and +100
        // for buggiwheelrotator; value 100 at time scale 0.5 gives 50 degrees either way, with the
        // type's sign.
        float degrees = c.sign * c.rotate_value * c.vertical * c.time_scale;
        EXPECT_LT(quat_angle(model->transform().local_rotation(), start * quat_angle_axis(degrees, c.axis)), 0.05f)
            << c.type << " vertical " << c.vertical << " value " << c.rotate_value << " scale " << c.time_scale;
    }
}

TEST_F(WheelVisuals, TheMenuWheelTurnsAHundredDegreesASecondWhateverTheInput) {
    // Both the axis and rot are set to non-zero values, so a wheel that followed either would miss
    // the expected angle.
    world_->input().set_axis("Vertical", -1.0f);
    world_->prefs().set_float(kRot, 3.0f);
    GameObject* model = wheel();
    model->add_component<mainmenuewheelrotator>();
    frames(1, 0.0f);
    // Thirty frames of 1/60 second make half a second, hence 50 degrees at 100 a second.
    frames(30, 1.0f / 60.0f);
    expect_turned(model, kRight, 50.0f, "half a second");
    world_->time().time_scale = 0.0f;
    frames(30, 1.0f / 60.0f);
    // The angle is still counted from the original tilt, so the same 50 degrees means the second
    // run added nothing.
    expect_turned(model, kRight, 50.0f, "at time scale 0 it stands still");
}

// ---- on a driven machine ------------------------------------------------------------------------

// The fixture's small machine on flat ground, driven by the stored pedal.
class DrivenWheels : public ::testing::Test {
protected:
    DrivenWheels() : w(FURROW_TEST_FIXTURES "/vehicles_controls") {
        log_set_echo(false);
        register_game_types();
        w.load_scene("DriveStrip");
        w.frame(kStep);
        w.frame(kStep);
        hud = w.find("DrivingHUD");
    }
    static constexpr float kStep = 0.02f;  // one physics step a frame
    // The handler is called by its name, and an unsuccessful call fails the test. ASSERT_TRUE
    // returns only from this helper, so the calling test carries on afterwards.
    void pedal(const char* handler) { ASSERT_TRUE(call_method(*hud->get_component<ControlSetting>(), handler)); }

    World w;
    GameObject* hud = nullptr;
};

TEST_F(DrivenWheels, WheelRotFollowsTheRotTheVehiclePublishes) {
    Transform& hub = w.find("Machine/Hub")->transform();
    bool saw_drive = false;
    // Accelerating, then braking with reverse while still rolling forward, then reversing.
    for (const char* phase : {"Race_D", "Reverse_D"}) {
        pedal(phase);
        for (int i = 0; i < 150; ++i) {
            // Taken anew every frame, so each step is checked by itself and errors cannot build up
            // over the 150 frames.
            Quat before = hub.local_rotation();
            w.frame(kStep);
            // Read after the frame, so the hub must have turned by the value that stands at the
            // frame's end. If WheelRot ran before rot was published, it would lag one frame behind
            // and fail while rot changes. A rot of 0.5 means -3 degrees in that frame.
            float rot = w.prefs().get_float(kRot, 0.0f);
            saw_drive = saw_drive || rot > 0.5f;
            EXPECT_LT(quat_angle(hub.local_rotation(), before * quat_angle_axis(rot * -6.0f, kRight)), 0.01f)
                << phase << " frame " << i << " rot " << rot;
        }
    }
    // Without this, a machine that never moved would pass, since a rot of 0 matches a hub that
    // stands still.
    EXPECT_TRUE(saw_drive) << "the machine published its drive";
}

// Each model is checked against its own collider, so models wired to the wrong side would be
// noticed once the two speeds differ.
TEST_F(DrivenWheels, wheelrotateSpinsTheModelsByTheirWheelsRpm) {
    Transform& left = w.find("Machine/RearLeftModel")->transform();
    Transform& right = w.find("Machine/RearRightModel")->transform();
    WheelCollider& left_wheel = *w.find("Machine/Wheels/RearLeft")->get_component<WheelCollider>();
    WheelCollider& right_wheel = *w.find("Machine/Wheels/RearRight")->get_component<WheelCollider>();
    pedal("Race_D");
    pedal("LeftDown");  // turning, so the two rear wheels roll at different speeds
    float fastest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        Quat left_before = left.local_rotation(), right_before = right.local_rotation();
        w.frame(kStep);
        fastest = std::max(fastest, left_wheel.rpm());
        // The speed is read after the frame and must be the one the model used in it. At 20 rpm
        // the step is 20 * 3 * 0.02 = 1.2 degrees.
        EXPECT_LT(quat_angle(left.local_rotation(),
                             left_before * quat_angle_axis(left_wheel.rpm() * 3.0f * kStep, kRight)), 0.01f)
            << "frame " << i;
        EXPECT_LT(quat_angle(right.local_rotation(),
                             right_before * quat_angle_axis(right_wheel.rpm() * 3.0f * kStep, kRight)), 0.01f)
            << "frame " << i;
    }
    // Guards against an empty pass with both wheels at rest. Only the left wheel's forward speed
    // counts, because fastest starts at 0 and negative rpm never raises it.
    EXPECT_GT(fastest, 20.0f) << "the wheels really turned";
}

}  // namespace
}  // namespace furrow
