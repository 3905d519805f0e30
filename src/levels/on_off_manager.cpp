/*
 * Exchanges a level's tool between paired objects that share a slot index, and turns the attached
 * one a little each frame while rotation is on. Attach and detach look the level up in the
 * preferences on each call, whereas the frame update uses the number cached on the first frame.
 * The first attach differs from later ones because the tool then stands in the world as a
 * FirstOffObjects entry rather than an Off entry.
 */
#include "levels/on_off_manager.hpp"

#include <string>

#include "core/preference_keys.hpp"
#include "core/scene_lookup.hpp"
#include "platform/minimap_marker.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// The limit of the negative turn, the same in every level.
constexpr float kLowerLimit = -0.018f;

// Throws rather than returning null, so callers can use the reference without a check.
BoxCollider& box_of(GameObject& object) {
    auto* box = object.get_component<BoxCollider>();
    if (!box) throw MissingObjectError("'" + object.name() + "' has no BoxCollider");
    return *box;
}

// The minimap marker on the first active object tagged `tag`.
MinimapMarker& tagged_marker(std::string_view tag) {
    GameObject* found = world().find_with_tag(tag);
    if (!found) throw MissingObjectError("no active object tagged '" + std::string(tag) + "'");
    auto* marker = found->get_component<MinimapMarker>();
    if (!marker) throw MissingObjectError("'" + found->name() + "' has no MinimapMarker");
    return *marker;
}

}  // namespace

// Slots do not follow level order: level 3 uses slot 0 and level 1 uses slot 3. Levels not listed,
// such as 0 and 4, have no tool, and callers must handle the empty result.
std::optional<LevelTool> level_tool(int level) {
    switch (level) {
        case 1: return LevelTool{3, 0.065f, false};
        case 2: return LevelTool{1, 0.066f, false};
        case 3: return LevelTool{0, 0.045f, true};
        case 5: return LevelTool{2, 0.065f, true};
        case 6: return LevelTool{4, 0.065f, true};
        default: return std::nullopt;
    }
}

void OnOffManager::on_first_frame() {
    game_time().time_scale = 1.0f;
    IsFirstTime = true;
    isChecking = true;
    levelno = prefs().get_int(kLevelNo, 0);
}

void OnOffManager::animateButton(GameObject* currentBtn) {
    if (currentBtn) currentBtn->set_active(false);
    const std::optional<LevelTool> tool = level_tool(prefs().get_int(kLevelNo, 0));
    if (!tool) {
        // A level without a tool changes only the joint particle, besides the pressed button
        // hidden above.
        JointPointPartical->set_active(false);
        return;
    }
    const auto k = static_cast<std::size_t>(tool->slot);
    // The first attach also hands the minimap over from this object's "mapmarker" to the marker
    // tagged "endpoint". The flag is cleared last, so a lookup that throws leaves the first attach
    // still to be done.
    if (IsFirstTime) {
        required_component<MinimapMarker>("mapmarker").set_active(false);
        tagged_marker("endpoint").set_active(true);
        On.at(k)->set_active(true);
        FirstOffObjects.at(k)->set_active(false);
        IsFirstTime = false;
    } else {
        On.at(k)->set_active(true);
        GameObject& detached = *Off.at(k);
        // Detaching reverses both steps: it clears the parent and enables the box collider again.
        if (tool->stows_detached) {
            box_of(detached).set_enabled(false);
            detached.transform().set_parent(&required_object("OnableOBjects").transform());
        }
        detached.set_active(false);
    }
    UnjointButton->set_active(false);
    AnimateButton->set_active(false);
    jointButton->set_active(false);
    JointPointPartical->set_active(false);
}

void OnOffManager::UNanimateButton() {
    const std::optional<LevelTool> tool = level_tool(prefs().get_int(kLevelNo, 0));
    if (!tool) {
        JointPointPartical->set_active(true);
        return;
    }
    const auto k = static_cast<std::size_t>(tool->slot);
    GameObject& detached = *Off.at(k);
    detached.set_active(true);
    // Runs for every tool, stowed or not, so the detached form always ends up at the top level of
    // the scene with its collider on.
    detached.transform().set_parent(nullptr);
    box_of(detached).set_enabled(true);
    On.at(k)->set_active(false);
    UnjointButton->set_active(false);
    jointButton->set_active(true);
    JointPointPartical->set_active(true);
}

void OnOffManager::AnimationButtonDown() { IsRotating = true; }

void OnOffManager::AnimateButtonFunction() { IsRotating = !IsRotating; }

// Releasing the button does not stop the turn; it ends at the upper limit or through
// AnimateButtonFunction.
void OnOffManager::AnimationButtonUp() {}

// Both turns run in a frame while both flags are set, so they cancel until a limit test flips a
// flag. The limits compare the x component of the local rotation quaternion, not an angle.
void OnOffManager::on_frame() {
    if (!IsRotating) return;
    const std::optional<LevelTool> tool = level_tool(levelno);
    if (!tool) return;
    Transform& carried = On.at(static_cast<std::size_t>(tool->slot))->transform();
    // Scaled by the frame time, so the turning speed does not depend on the frame rate.
    const float step = rotationSpeed * game_time().delta_time;
    if (isChecking) {
        carried.rotate(kRight, step, Space::self);
        // For a pure turn about x this component is the sine of half the angle, so 0.065 is
        // reached at about 7.5 degrees and the lower limit of -0.018 at about -2.1 degrees.
        if (carried.local_rotation().x > tool->upper_limit) {
            isChecking = false;
            IsUp = true;
            // Only the upper limit ends the motion. The next press then turns the tool down to the
            // lower limit, where the flags swap and it rises again without another press.
            IsRotating = false;
        }
    }
    if (IsUp) {
        carried.rotate(kRight, -step, Space::self);
        if (carried.local_rotation().x < kLowerLimit) {
            IsUp = false;
            isChecking = true;
        }
    }
}

void OnOffManager::fields(FieldVisitor& v) {
    v("On", On);
    v("Off", Off);
    v("FirstOffObjects", FirstOffObjects);
    v("JointPointPartical", JointPointPartical);
    v("AnimateButton", AnimateButton);
    v("UnAnimateButton", UnAnimateButton);
    v("jointButton", jointButton);
    v("UnjointButton", UnjointButton);
    v("rotationSpeed", rotationSpeed);
    v("IsUp", IsUp);
    v("IsRotating", IsRotating);
    v("IsUpRotating", IsUpRotating);
    v("IsFirstTime", IsFirstTime);
    v("isChecking", isChecking);
    v("levelno", levelno);
}

void OnOffManager::methods(MethodTable<OnOffManager>& m) {
    m.add("animateButton", &OnOffManager::animateButton);
    m.add("UNanimateButton", &OnOffManager::UNanimateButton);
    m.add("AnimationButtonDown", &OnOffManager::AnimationButtonDown);
    m.add("AnimateButtonFunction", &OnOffManager::AnimateButtonFunction);
    m.add("AnimationButtonUp", &OnOffManager::AnimationButtonUp);
}

}  // namespace furrow
