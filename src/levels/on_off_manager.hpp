#pragma once
// A level's own tool: swaps it between its detached form (standing in the world) and its
// attached form (carried by the vehicle), moves the minimap target at the first attach, and lifts
// and lowers the attached tool by turning it about its own x axis between two limits.

#include <optional>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

/// Where a level keeps its tool in the `On`, `Off` and `FirstOffObjects` lists, and how far the
/// positive turn goes (a limit on the x component of the local rotation quaternion).
struct LevelTool {
    int slot = 0;
    float upper_limit = 0.0f;
    /// A later attach also switches the detached form's box collider off and stows it.
    bool stows_detached = false;
};

/// The tool of a level, or none for levels without one.
std::optional<LevelTool> level_tool(int level);

class OnOffManager : public Behaviour {
    FURROW_TYPE(OnOffManager)

public:
    std::vector<Ref<GameObject>> On;               // attached form, per tool slot
    std::vector<Ref<GameObject>> Off;              // detached form, per tool slot
    std::vector<Ref<GameObject>> FirstOffObjects;  // detached form shown at level start
    Ref<GameObject> JointPointPartical;
    Ref<GameObject> AnimateButton;
    Ref<GameObject> UnAnimateButton;
    Ref<GameObject> jointButton;
    Ref<GameObject> UnjointButton;
    float rotationSpeed = 0.01f;  // degrees per second
    bool IsUp = true;             // the negative turn runs while set
    bool IsRotating = false;      // the turning runs while set
    bool IsUpRotating = false;
    bool IsFirstTime = true;      // no attach yet in this level run
    bool isChecking = true;       // the positive turn runs while set
    int levelno = 0;

    /// Attach: the pressed button (may be none) hides and the level's tool goes onto the vehicle.
    void animateButton(GameObject* currentBtn);
    /// Detach: the tool stands in the world again.
    void UNanimateButton();
    void AnimationButtonDown();
    void AnimateButtonFunction();
    void AnimationButtonUp();

    void on_first_frame() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<OnOffManager>& m);
};

}  // namespace furrow
