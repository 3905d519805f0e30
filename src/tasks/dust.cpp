/*
 * Turns contact reports from tools into progress, ground marks and effects. Each report passes
 * through start_work, which starts the dust and answers the speed of the "Player" vehicle; the
 * branch for the tool's tag compares that speed with its own threshold and feeds the shared bar
 * through add. Marks carry the tag "mark", which is how Destroying finds them later, as no list of
 * them is kept. Leaving the volume switches off a tool's effects at once, while the marks wait for
 * the delayed Destroying.
 */
#include "tasks/dust.hpp"

#include <string>

#include <glm/geometric.hpp>

#include "core/scene_lookup.hpp"
#include "levels/on_off_manager.hpp"
#include "levels/ui_handler.hpp"
#include "platform/effects/particle_system.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/world.hpp"
#include "tasks/sliderfilling.hpp"

namespace furrow {
namespace {

// Work speeds are compared strictly: at the threshold the tool does no work.
constexpr float kHullThreshold = 1.5f;
constexpr float kDrillThreshold = 1.2f;
constexpr float kDiscThreshold = 1.5f;
constexpr float kWaterThreshold = 1.5f;
constexpr float kSprayThreshold = 1.4f;
// Progress is added per working report, not per second: at 0.05 twenty reports add 1.0, at 0.04 it
// takes twenty-five.
constexpr float kHullProgress = 0.05f;
constexpr float kDrillProgress = 0.04f;
constexpr float kDiscProgress = 0.05f;
constexpr float kWaterProgress = 0.04f;
constexpr float kSprayProgress = 0.04f;
constexpr float kTurnDegrees = 10.0f;   // per working step
constexpr float kCleanUpDelay = 2.0f;   // after the vehicle leaves the field

// Throws instead of returning null, so callers can use the result unchecked.
GameObject& tagged(std::string_view tag) {
    GameObject* found = world().find_with_tag(tag);
    if (!found) throw MissingObjectError("no active object tagged '" + std::string(tag) + "'");
    return *found;
}

ParticleSystem& dust_effect() {
    GameObject& holder = tagged("dust");
    auto* effect = holder.get_component<ParticleSystem>();
    if (!effect) throw MissingObjectError("'" + holder.name() + "' has no ParticleSystem");
    return *effect;
}

GameObject& child(GameObject& parent, std::size_t index) {
    const auto& children = parent.transform().children();
    if (index >= children.size())
        throw MissingObjectError("'" + parent.name() + "' has no child " + std::to_string(index));
    return children[index]->game_object();
}

void set_children_active(GameObject& parent, bool active) {
    std::vector<Transform*> children = parent.transform().children();  // a copy: activation runs callbacks
    for (Transform* c : children) c->game_object().set_active(active);
}

}  // namespace

// The threshold is tested against the vehicle's speed, not the tool's own. start_work runs before
// the test, so even a standing vehicle hides the prompt and raises dust; only marks, progress and
// the tool's own effects depend on speed.
void dust::on_trigger_stay(Collider& other) {
    GameObject& tool = other.game_object();
    if (tool.compare_tag("hull")) {
        if (start_work() > kHullThreshold) lay_mark(tool, *obj, kHullProgress);
    }
    if (tool.compare_tag("dril")) {
        float speed = start_work();
        GameObject& drop = child(required_object("particaldrop"), 0);
        if (speed > kDrillThreshold) {
            drop.set_active(true);
            DrillRotator->transform().rotate(kRight, kTurnDegrees, Space::world);
            add(kDrillProgress);
        } else {
            // Below the threshold the drops stop at once, though the drill is still inside; the
            // next fast enough report shows them again.
            drop.set_active(false);
        }
    }
    if (tool.compare_tag("disc")) {
        if (start_work() > kDiscThreshold) {
            for (Ref<GameObject>& disk : RotateableDisks) disk->transform().rotate(kRight, kTurnDegrees, Space::self);
            lay_mark(tool, *ForDisc, kDiscProgress);
        }
    }
    if (tool.compare_tag("water_machine")) {
        float speed = start_work();
        GameObject& water = child(required_object("particalWater"), 0);
        if (speed > kWaterThreshold) {
            water.set_active(true);
            add(kWaterProgress);
        } else {
            water.set_active(false);
        }
    }
    if (tool.compare_tag("spray_machine")) {
        float speed = start_work();
        GameObject& sprays = required_object("particalWater");
        // One comparison drives both directions: children go on above 1.4 and off at 1.4 or less,
        // and progress follows the same condition.
        set_children_active(sprays, speed > kSprayThreshold);
        if (speed > kSprayThreshold) add(kSprayProgress);
    }
}

// Only tools with an effect object of their own have a branch here. "hull" and "disc" have none,
// so leaving with them does not stop the dust; Destroying does that once the vehicle has left.
void dust::on_trigger_leave(Collider& other) {
    GameObject& leaving = other.game_object();
    if (leaving.compare_tag("Player")) invoke("Destroying", kCleanUpDelay);
    if (leaving.compare_tag("water_machine")) {
        dust_effect().stop();
        child(required_object("particalWater"), 0).set_active(false);
    }
    if (leaving.compare_tag("spray_machine")) {
        dust_effect().stop();
        set_children_active(required_object("particalWater"), false);
    }
    if (leaving.compare_tag("dril")) {
        dust_effect().stop();
        child(required_object("particaldrop"), 0).set_active(false);
    }
}

// Called on every report, but the prompt is dismissed only while it is still showing, so
// AnimationButtonUp is not repeated each step. The result is the length of the velocity vector:
// reversing counts like driving forward, and vertical motion counts too.
float dust::start_work() {
    if (animationBtn->active_self()) {
        animationBtn->set_active(false);
        onOffManager->AnimationButtonUp();
    }
    dust_effect().play();
    GameObject& vehicle = tagged("Player");
    auto* body = vehicle.get_component<RigidBody>();
    if (!body) throw MissingObjectError("'" + vehicle.name() + "' has no RigidBody");
    return glm::length(body->velocity());
}

// Laid at the tool's child 0 (its mark point), in world axes offset, at the top of the scene.
void dust::lay_mark(GameObject& tool, GameObject& mark, float progress) {
    Transform& point = child(tool, 0).transform();
    GameObject* copy = world().instantiate(mark, point.position() + Vec3(Xpos, Ypos, Zpos), point.rotation());
    add(progress);
    // Without this tag Destroying would not find the copy and it would stay on the field.
    copy->set_tag("mark");
}

void dust::add(float progress) { sliderValue->currentValue += progress; }

void dust::Destroying() {
    dust_effect().stop();
    for (GameObject* mark : world().find_all_with_tag("mark")) world().destroy(mark);
}

void dust::GameFinish() {
    required_component<UIHandler>("Canvas").GameComplete();
    invoke("Destroying", 0.0f);
}

void dust::fields(FieldVisitor& v) {
    v("animationBtn", animationBtn);
    v("onOffManager", onOffManager);
    v("obj", obj);
    v("ForDisc", ForDisc);
    v("sliderValue", sliderValue);
    v("RotateableDisks", RotateableDisks);
    v("DrillRotator", DrillRotator);
    v("Xpos", Xpos);
    v("Ypos", Ypos);
    v("Zpos", Zpos);
}

// Destroying is invoked by this string, so the name here and in the invoke calls must stay the
// same.
void dust::methods(MethodTable<dust>& m) {
    m.add("Destroying", &dust::Destroying);
    m.add("GameFinish", &dust::GameFinish);
}

}  // namespace furrow
