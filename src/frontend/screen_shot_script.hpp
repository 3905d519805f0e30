#pragma once
// The screenshot camera: placed on a camera, it flies it freely (w/a/s/d, the mouse and the
// wheel), pauses game time (P), takes numbered captures at a multiple of the screen's size (F) and
// records a capture every 1/VideoRecordingFPS s of game time, freezing time around each one
// (I starts, O stops). File names are ImagePrefix + number + ".png", the number kept in
// "ImageName" so that it goes on across runs.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

enum class RotationAxes : int { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

class ScreenShotScript : public Behaviour {
    FURROW_TYPE(ScreenShotScript)

public:
    std::string ImagePrefix = "Image ";
    int imageName = 0;     // number of the last capture
    int resolutionX = 4;   // size multiplier over the screen
    float CurrentTime = 0.0f;  // game time since the last recorded capture
    bool TakingScreenShots = false;
    float VideoRecordingFPS = 12.0f;
    bool StartRecording = false;
    bool inScreenShot = false;  // a capture was just taken: time runs again next frame
    bool paused = false;        // time stopped by P
    bool AllowMovement = false;
    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15.0f, sensitivityY = 15.0f;
    float minimumX = -360.0f, maximumX = 360.0f;  // not read
    float minimumY = -60.0f, maximumY = 60.0f;
    float rotationY = 0.0f;  // pitch, kept within minimumY..maximumY
    float MoveSpeed = 20.0f;
    float ZoomAmount = 0.0f;
    float MaxZoom = 1e8f;
    float ZoomSpeed = 10.0f;
    bool LockCurser = false;

    /// Counts the capture in "ImageName" and saves the screen as the next numbered file.
    void TakeScreenShot();
    /// Flies by the held keys, turns by the mouse and zooms by the wheel, within MaxZoom.
    void MoveCamera();

    void on_first_frame() override;
    void on_physics_step() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<ScreenShotScript>& m);
};

}  // namespace furrow
