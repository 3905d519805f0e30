#pragma once
// A parking bay: counts the "Vehicle"-tagged colliders inside its trigger; with four or more in,
// a stay timer runs (shown by a fill sprite) and reaching the required stay completes the level,
// optionally after an ending show that holds the brake and plays a celebration effect.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Image;

class ParkingController : public Behaviour {
    FURROW_TYPE(ParkingController)

public:
    float timeRequiredForParkingStay = 5.0f;  // seconds of scaled time
    int triggerCounter = 0;                   // "Vehicle" colliders inside: enters minus leaves
    bool isVehicleStayInParking = false;      // the stay timer runs
    float currentStayTime = 0.0f;
    Ref<Image> parkingBar;  // may be unset; its parent object is the sprite panel
    Ref<GameObject> animationParticals;
    bool isPlayEndingAnimation = false;
    Ref<GameObject> vehicleControls;

    /// Shows the sprite panel filled to val / maxVal while val is above 0; hides it otherwise.
    void FilledParkingSprite(float val, float maxVal);
    /// Starts the ending show: brake held, controls and markings hidden, effect for 5 s, then
    /// the level completes.
    void showEndingAnimationToUser();

    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<ParkingController>& m);

private:
    Sequence ending_show();
    /// The parent object of parkingBar.
    GameObject& bar_panel() const;
};

}  // namespace furrow
