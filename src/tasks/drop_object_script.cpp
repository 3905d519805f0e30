/*
 * Keeps one running count, dropcounter, and derives both the placed sacks and the bar value from
 * it. DropFunction raises the count and queues DropingWait by name; DropingWait then sets the
 * placed state for the whole count, not just the latest sack. ShowProgressStatus and GameStatus
 * have no caller in this code and are registered in methods so they can be reached by name.
 */
#include "tasks/drop_object_script.hpp"

#include <string>

#include "core/scene_lookup.hpp"
#include "levels/ui_handler.hpp"
#include "platform/log.hpp"
#include "tasks/cart_guidance.hpp"
#include "tasks/pic_objec_script.hpp"
#include "tasks/sliderfilling.hpp"

namespace furrow {
namespace {

constexpr float kPlaceDelay = 0.6f;

}  // namespace

void DropObjectScript::DropFunction() {
    log_info(std::to_string(dropcounter));
    ++dropcounter;
    invoke("DropingWait", kPlaceDelay);
    ButtonToDrop->set_active(false);
    sliderValue->MaxValue = static_cast<float>(ObjectstoShow.size());
}

void DropObjectScript::DropingWait() {
    // Starts from 0 on each call, so repeating it does no harm: with dropcounter 2, sacks 0 and 1
    // are switched. at() throws if either list is shorter than the count.
    for (int i = 0; i < dropcounter; ++i) {
        ObjectstoShow.at(i)->set_active(true);
        ObjectsToHide.at(i)->set_active(false);
    }
    marker_of_named("PicableBoria").set_active(true);
    marker_of_named("DropableBoria").set_active(false);
    ButtonToDrop->set_active(false);
    pos->status = true;
}

void DropObjectScript::ShowProgressStatus() { sliderValue->currentValue = static_cast<float>(dropcounter); }

void DropObjectScript::GameStatus() { required_component<UIHandler>("Canvas").GameComplete(); }

void DropObjectScript::fields(FieldVisitor& v) {
    v("ObjectstoShow", ObjectstoShow);
    v("ObjectsToHide", ObjectsToHide);
    v("pos", pos);
    v("ButtonToDrop", ButtonToDrop);
    v("sliderValue", sliderValue);
    v("dropcounter", dropcounter);
    v("status", status);
}

void DropObjectScript::methods(MethodTable<DropObjectScript>& m) {
    m.add("DropFunction", &DropObjectScript::DropFunction);
    m.add("DropingWait", &DropObjectScript::DropingWait);
    m.add("ShowProgressStatus", &DropObjectScript::ShowProgressStatus);
    m.add("GameStatus", &DropObjectScript::GameStatus);
}

}  // namespace furrow
