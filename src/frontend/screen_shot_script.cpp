/*
 * Flies a camera and takes numbered captures, singly or as a timed recording. The physics step
 * turns the recording keys into TakingScreenShots; while that is set, on_frame adds up game time,
 * and once an interval has passed it stops time and schedules TakeScreenShot. The capture raises
 * inScreenShot, and on_frame answers that flag by starting time again. The number in the
 * preferences carries the file names on from one run to the next.
 */
#include "frontend/screen_shot_script.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/number_text.hpp"
#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {

// With nothing stored the number is 0, and since it is raised before use the first file is "Image
// 1.png" under the default prefix.
void ScreenShotScript::on_first_frame() { imageName = prefs().get_int(kImageName, 0); }

void ScreenShotScript::on_physics_step() {
    Input& input = world().input();
    world().device().cursor_locked = LockCurser;
    if (input.key_up("F")) TakeScreenShot();
    if (input.key_up("I")) StartRecording = true;
    if (input.key_up("O")) {
        StartRecording = false;
        // Drops a capture that on_frame has scheduled but that has not run yet, so that none
        // follows the stop.
        cancel_invoke("TakeScreenShot");
    }
    if (!StartRecording) {
        TakingScreenShots = false;
        game_time().time_scale = 1.0f;
    } else {
        TakingScreenShots = true;
    }
}

void ScreenShotScript::on_frame() {
    Input& input = world().input();
    if (AllowMovement) MoveCamera();
    if (input.key_up("F")) TakeScreenShot();
    if (input.key_up("P")) {
        if (paused) {
            paused = false;
            game_time().time_scale = 1.0f;
            log_info("Resume");
        } else {
            log_info("Pause");
            paused = true;
            game_time().time_scale = 0.0f;
        }
    }
    if (TakingScreenShots) {
        CurrentTime += game_time().delta_time;
        log_info("Current time" + number_text(CurrentTime));
        // Strictly past the frame interval: a capture every 1/12 s of game time at 12 a second.
        if (1.0 / static_cast<double>(VideoRecordingFPS) < static_cast<double>(CurrentTime)) {
            // The sum restarts at zero and the part beyond the interval is not carried over. With
            // 0.02 s frames at 12 a second, 0.08 is not yet past 0.0833, so the capture is
            // scheduled at 0.10.
            CurrentTime = 0.0f;
            game_time().time_scale = 0.0f;
            invoke("TakeScreenShot", 0.0f);
        }
    }
    // Ends the freeze that a recorded capture needs. The flag is raised by TakeScreenShot itself,
    // so time stays stopped until the scheduled capture has run.
    if (inScreenShot) {
        log_info("Out of Screen Shot");
        inScreenShot = false;
        game_time().time_scale = 1.0f;
    }
}

void ScreenShotScript::TakeScreenShot() {
    inScreenShot = true;
    log_info("Taking Screen Shot");
    // A store holding the largest number starts again from 1 rather than overflow.
    imageName = imageName == std::numeric_limits<int>::max() ? 1 : imageName + 1;
    // The number is stored before the capture is requested, so a capture that fails leaves a gap
    // in the numbering and does not cause a number to be used twice.
    prefs().set_int(kImageName, imageName);
    log_info("Capturing Screen Shot");
    world().capture().capture(ImagePrefix + std::to_string(imageName) + ".png", resolutionX);
    log_info("Done Screen Shot Capture");
}

void ScreenShotScript::MoveCamera() {
    Input& input = world().input();
    Transform& t = transform();
    // Scaled by game time, so at the default speed a 0.02 s frame moves 0.4 units, and with time
    // stopped the keys move nothing. Turning and zooming below do not use the frame time.
    float step = MoveSpeed * game_time().delta_time;
    if (input.key("W")) t.translate(kForward * step);
    if (input.key("S")) t.translate(-kForward * step);
    if (input.key("A")) t.translate(-kRight * step);
    if (input.key("D")) t.translate(kRight * step);

    float mouse_x = input.axis("Mouse X"), mouse_y = input.axis("Mouse Y");
    // Pitch is summed in rotationY and not read back from the transform, so the limits apply to
    // the running total: 55 plus a mouse move of 1 at sensitivity 15 gives 70, which is held at
    // 60.
    auto pitch = [&] { rotationY = std::clamp(rotationY + mouse_y * sensitivityY, minimumY, maximumY); };
    if (axes == RotationAxes::MouseX) {
        t.rotate(Vec3(0.0f, mouse_x * sensitivityX, 0.0f));
    } else if (axes == RotationAxes::MouseY) {
        pitch();
        t.set_local_euler_angles({-rotationY, t.local_euler_angles().y, 0.0f});
    } else {
        // Yaw is read from the transform and has no limits. Setting all three angles together also
        // holds roll at 0.
        float yaw = t.local_euler_angles().y + mouse_x * sensitivityX;
        pitch();
        t.set_local_euler_angles({-rotationY, yaw, 0.0f});
    }

    float wheel = input.axis("Mouse ScrollWheel");
    log_info("Zoom Value " + number_text(wheel));
    if (wheel != 0.0f) {
        // ZoomAmount is updated first, so the room left is measured after this turn of the wheel
        // and is 0 at either limit, where the camera stays put. With the defaults, a wheel value
        // of 0.1 from rest moves it 0.1 * 10 = 1 unit forward.
        ZoomAmount = std::clamp(ZoomAmount + wheel, -MaxZoom, MaxZoom);
        float zoom =
            std::min(std::fabs(wheel), MaxZoom - std::fabs(ZoomAmount)) * ZoomSpeed * (wheel > 0.0f ? 1.0f : -1.0f);
        t.translate(kForward * zoom);
    }
}

void ScreenShotScript::fields(FieldVisitor& v) {
    v("ImagePrefix", ImagePrefix);
    v("imageName", imageName);
    v("resolutionX", resolutionX);
    v("CurrentTime", CurrentTime);
    v("TakingScreenShots", TakingScreenShots);
    v("VideoRecordingFPS", VideoRecordingFPS);
    v("StartRecording", StartRecording);
    v("inScreenShot", inScreenShot);
    v("paused", paused);
    v("AllowMovement", AllowMovement);
    // The enum passes through an int for the visitor. The clamp keeps an out-of-range number from
    // becoming an invalid mode: 5 turns into 2, MouseY.
    int a = static_cast<int>(axes);
    v("axes", a);
    axes = static_cast<RotationAxes>(std::clamp(a, 0, 2));
    v("sensitivityX", sensitivityX);
    v("sensitivityY", sensitivityY);
    v("minimumX", minimumX);
    v("maximumX", maximumX);
    v("minimumY", minimumY);
    v("maximumY", maximumY);
    v("rotationY", rotationY);
    v("MoveSpeed", MoveSpeed);
    v("ZoomAmount", ZoomAmount);
    v("MaxZoom", MaxZoom);
    v("ZoomSpeed", ZoomSpeed);
    v("LockCurser", LockCurser);
}

// "TakeScreenShot" is also the text given to invoke and cancel_invoke above, so a rename has to
// change all of them together.
void ScreenShotScript::methods(MethodTable<ScreenShotScript>& m) {
    m.add("TakeScreenShot", &ScreenShotScript::TakeScreenShot);
    m.add("MoveCamera", &ScreenShotScript::MoveCamera);
}

}  // namespace furrow
