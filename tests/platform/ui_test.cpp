// Widgets and the UI event system, on the fixture scene ui_widgets: what each click, press,
// release, drag and typing does, what is refused and why, and the slider, input and fill rules.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/component_fields.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/pointer_target.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// What the fixture's widgets call: a trace of texts, and the last slider value.
class UiProbe : public Behaviour {
    FURROW_TYPE(UiProbe)

public:
    // Each handler appends its text and a semicolon, so one string comparison checks which calls
    // came, how often and in what order, as in "down;up;click;".
    std::string trace;
    // Starts outside the range of both sliders tested here (0..10 and 0..4), so a value that was
    // really delivered can't be confused with the initial one.
    float level = -1.0f;
    // Counts calls, not distinct values, so a repeated event with an unchanged value would still
    // show up.
    int level_changes = 0;

    void Log(const std::string& s) { trace += s + ";"; }
    void EndEdit(const std::string& s) { trace += "end:" + s + ";"; }
    void SetLevel(float v) {
        level = v;
        ++level_changes;
    }
    // Fails on purpose by going through an empty Ref. The tests count on this being caught and
    // logged under the object, type and method names, with the next listener still called.
    void Boom() {
        Ref<GameObject> none;
        none->name();
    }

    void fields(FieldVisitor& v) override {
        v("trace", trace);
        v("level", level);
        v("level_changes", level_changes);
    }
    // The names registered here are the ones that appear in the log: a failure in Boom on the
    // Canvas object is looked for as "Canvas.UiProbe.Boom".
    static void methods(MethodTable<UiProbe>& m) {
        m.add("Log", &UiProbe::Log);
        m.add("EndEdit", &UiProbe::EndEdit);
        m.add("SetLevel", &UiProbe::SetLevel);
        m.add("Boom", &UiProbe::Boom);
    }
};

// A control the engine does not know, as a joystick would be: it must get pointer events too.
class UiTestStick : public Behaviour, public PointerTarget {
    FURROW_TYPE(UiTestStick)

public:
    bool explode = false;
    int downs = 0, ups = 0, clicks = 0, drags = 0;
    PointerEvent last;

    void pointer_down(const PointerEvent& e) override {
        // The failure comes before the counter and the copy of the event, so a press that explodes
        // leaves both downs and last untouched.
        if (explode) {
            Ref<GameObject> none;
            none->name();
        }
        ++downs;
        last = e;
    }
    void pointer_up(const PointerEvent& e) override {
        ++ups;
        last = e;
    }
    // Leaves last alone, so after a release it still holds the event from pointer_up.
    void click(const PointerEvent&) override { ++clicks; }
    void drag(const PointerEvent& e) override {
        ++drags;
        last = e;
    }

    void fields(FieldVisitor& v) override { v("explode", explode); }
};

// Gives each test a freshly loaded scene. Some tests also call SetUp themselves, once per table
// row; that replaces the world, so objects and components must be looked up again afterwards.
class UiWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        // Messages from an earlier test or row must not satisfy a later log_contains check.
        log_clear();
        TypeRegistry::instance().add<UiProbe>();
        TypeRegistry::instance().add<UiTestStick>();
        world_.reset();  // one world at a time: the old one goes first
        world_ = std::make_unique<World>(FURROW_TEST_FIXTURES "/ui_assets");
        world_->load_scene("ui_widgets");
        world_->frame(1.0f / 60.0f);
        // If the scene did not load, the last log line is shown as the likely reason. The empty
        // check comes first because back() on an empty container is undefined.
        ASSERT_NE(world_->find("Canvas"), nullptr) << (log_lines().empty() ? "" : log_lines().back().text);
    }

    GameObject& at(const std::string& path) {
        // The lookup has to reach inactive objects too: "Canvas/Hidden" is a target in the refusal
        // cases.
        GameObject* o = world_->find_path(path, true);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    template <class T>
    T& widget(const std::string& path) {
        T* c = at(path).get_component<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    // Looked up on every call rather than kept, so it still finds the right probe after SetUp has
    // replaced the world.
    UiProbe& probe() { return widget<UiProbe>("Canvas"); }

    std::unique_ptr<World> world_;
};

TEST_F(UiWidgets, EachCallsEffectAndEachRefusal) {
    using Call = std::function<std::string(GameObject&)>;
    // The lambdas bring calls with different arguments to one signature, so a table row can hold
    // any of them. The drag position and the typed text are fixed here.
    const Call click = [](GameObject& o) { return ui_click(o); };
    const Call press = [](GameObject& o) { return ui_press(o); };
    const Call release = [](GameObject& o) { return ui_release(o); };
    const Call drag = [](GameObject& o) { return ui_drag(o, 0.3f, 0.5f); };
    const Call type = [](GameObject& o) { return ui_type(o, "Ann"); };
    struct Case {
        const char* what;
        Call call;
        const char* target;
        const char* refusal;  // "" when the call is delivered
        // What the probe has heard once the call returns. It can be empty for a delivered call
        // too: pressing a button is accepted, but its listener waits for the release.
        const char* trace;
    };
    const Case cases[] = {
        {"click a button", click, "Canvas/Play", "", "button;"},
        {"click a trigger", click, "Canvas/Pedal", "", "down;up;click;"},
        {"click reaches every target", click, "Canvas/Both", "", "down;button;click;"},
        {"press a trigger", press, "Canvas/Pedal", "", "down;"},
        {"release without a press", release, "Canvas/Pedal", "", "up;"},
        {"drag a trigger", drag, "Canvas/Pedal", "", "down;drag;"},
        {"press a button", press, "Canvas/Play", "", ""},
        {"type into a field", type, "Canvas/Name", "", "Ann;end:Ann;"},
        {"click an input field", click, "Canvas/Name", "", ""},
        {"not interactable", click, "Canvas/Locked", "Button on 'Locked' is not interactable", ""},
        {"press not interactable", press, "Canvas/Locked", "Button on 'Locked' is not interactable", ""},
        {"disabled", click, "Canvas/Off", "Button on 'Off' is disabled", ""},
        {"release disabled", release, "Canvas/Off", "Button on 'Off' is disabled", ""},
        {"inactive", click, "Canvas/Hidden", "'Hidden' is not active in the scene", ""},
        {"drag inactive", drag, "Canvas/Hidden", "'Hidden' is not active in the scene", ""},
        {"no pointer target", click, "Canvas/Label", "'Label' has no pointer target", ""},
        {"no input field", type, "Canvas/Play", "'Play' has no InputField", ""},
        {"input field not interactable", type, "Canvas/NameLocked", "InputField on 'NameLocked' is not interactable",
         ""},
    };
    for (const Case& c : cases) {
        // A new world per row keeps traces and held pointers from carrying over. It must come
        // before the target lookup, since the old objects go with the old world.
        SetUp();
        GameObject& target = at(c.target);
        EXPECT_EQ(c.call(target), c.refusal) << c.what;
        EXPECT_EQ(probe().trace, c.trace) << c.what;
        // Tests the first character, which is the terminator for "". Only refused rows go on to
        // check that the call left nothing held or pressed.
        if (*c.refusal) {
            EXPECT_FALSE(ui_is_held(target)) << c.what;
            Button* b = target.get_component<Button>();
            // Targets such as 'Label' may have no Button, so the pointer is checked before pressed
            // is read.
            EXPECT_FALSE(b && b->pressed) << c.what;
        }
    }
}

TEST_F(UiWidgets, PressShowsPressedAndReleaseClicksOncePerPointer) {
    GameObject& play = at("Canvas/Play");
    Button& button = widget<Button>("Canvas/Play");
    ASSERT_EQ(ui_press(play, 0), "");
    // A second pointer on the same button is accepted. Each one that holds it gives its own click
    // on release, while pressed stays true until the last has let go.
    ASSERT_EQ(ui_press(play, 1), "");
    EXPECT_TRUE(button.pressed);
    EXPECT_EQ(probe().trace, "");

    EXPECT_EQ(ui_release(play, 0), "");
    EXPECT_TRUE(button.pressed) << "pointer 1 still holds it";
    EXPECT_EQ(probe().trace, "button;");
    EXPECT_EQ(ui_release(play, 1), "");
    EXPECT_FALSE(button.pressed);
    EXPECT_EQ(probe().trace, "button;button;");

    // A pointer that no longer holds it releases without a click.
    EXPECT_EQ(ui_release(play, 0), "");
    EXPECT_EQ(probe().trace, "button;button;");
}

TEST_F(UiWidgets, DisablingAHeldButtonClearsPressed) {
    ASSERT_EQ(ui_press(at("Canvas/Play")), "");
    Button& button = widget<Button>("Canvas/Play");
    // No release is sent here, so disabling alone has to clear the pressed state.
    button.set_enabled(false);
    EXPECT_FALSE(button.pressed);
}

TEST_F(UiWidgets, AnyComponentImplementingPointerTargetGetsTheEvents) {
    GameObject& stick = at("Canvas/Stick");
    UiTestStick& s = widget<UiTestStick>("Canvas/Stick");
    // Pointer 3 is not yet down, so the first drag presses and then drags; the second finds it
    // held and only drags. That gives one down and two drags.
    ASSERT_EQ(ui_drag(stick, 0.2f, 0.9f, 3), "");
    ASSERT_EQ(ui_drag(stick, 0.7f, 0.1f, 3), "");
    EXPECT_EQ(s.downs, 1) << "the pointer went down once and stayed held";
    EXPECT_EQ(s.drags, 2);
    EXPECT_FLOAT_EQ(s.last.position.x, 0.7f);
    EXPECT_FLOAT_EQ(s.last.position.y, 0.1f);
    EXPECT_EQ(s.last.pointer, 3);
    EXPECT_TRUE(ui_is_held(stick, 3));
    // Holding is kept per pointer: pointer 3 being down says nothing about pointer 0.
    EXPECT_FALSE(ui_is_held(stick, 0));

    ASSERT_EQ(ui_release(stick, 3), "");
    EXPECT_EQ(s.ups, 1);
    EXPECT_EQ(s.clicks, 1);
    EXPECT_FALSE(ui_is_held(stick, 3));
}

TEST_F(UiWidgets, HandlersThatFailAreLoggedAndTheRestStillRun) {
    // A listener dereferencing a missing object: the next listener of the same event still runs.
    EXPECT_EQ(ui_click(at("Canvas/Boom")), "");
    EXPECT_EQ(probe().trace, "after;");
    EXPECT_TRUE(log_contains("Canvas.UiProbe.Boom"));

    // A pointer target that raises: the other target on the object still gets every event.
    log_clear();
    // A handler that fails is not a refusal, so the call still returns an empty string.
    EXPECT_EQ(ui_click(at("Canvas/Faulty")), "");
    // The trace is not reset between the two clicks, so the first "after;" is still in front.
    EXPECT_EQ(probe().trace, "after;down;click;");
    EXPECT_TRUE(log_contains("Faulty.UiTestStick.pointer_down"));
}

TEST_F(UiWidgets, DragSetsASliderFromXAndStaysHeldUntilRelease) {
    GameObject& volume = at("Canvas/Volume");
    Slider& slider = widget<Slider>("Canvas/Volume");
    // Only x counts for the value: 0.25 along a range of 0..10 gives 2.5, whatever y is.
    ASSERT_EQ(ui_drag(volume, 0.25f, 0.9f), "");
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    EXPECT_FLOAT_EQ(probe().level, 2.5f);
    EXPECT_TRUE(ui_is_held(volume));
    ASSERT_EQ(ui_release(volume), "");
    EXPECT_FALSE(ui_is_held(volume));
    // The press, drag and release together changed the value once, so the release fires no second
    // event.
    EXPECT_EQ(probe().level_changes, 1);

    // A position that is not a number is refused with some message, and neither the value nor the
    // held state changes.
    EXPECT_NE(ui_drag(volume, std::nanf(""), 0.5f), "");
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    EXPECT_FALSE(ui_is_held(volume));
}

TEST_F(UiWidgets, SliderClampsRoundsAndFiresOnlyOnChange) {
    enum class How { set, normalized, drag };
    struct Case {
        const char* slider;
        How how;
        float input;
        float value;
        // Expected SetLevel calls. A drag to 0.6 on Steps gives 0.6 * 4 = 2.4, rounded to 2, one
        // event. A drag to 0.1 gives 0.4, rounded to the starting 0, so none.
        int events;
    };
    // Volume is 0..10 starting at 2; Steps is 0..4 in whole numbers starting at 0.
    const Case cases[] = {
        {"Canvas/Volume", How::set, 15.0f, 10.0f, 1},   {"Canvas/Volume", How::set, -3.0f, 0.0f, 1},
        {"Canvas/Volume", How::set, 2.0f, 2.0f, 0},     {"Canvas/Volume", How::set, 7.25f, 7.25f, 1},
        {"Canvas/Volume", How::normalized, 0.5f, 5.0f, 1},
        {"Canvas/Volume", How::normalized, 0.2f, 2.0f, 0},
        {"Canvas/Volume", How::drag, 1.4f, 10.0f, 1},   {"Canvas/Volume", How::drag, -0.5f, 0.0f, 1},
        {"Canvas/Steps", How::set, 2.6f, 3.0f, 1},      {"Canvas/Steps", How::set, 2.4f, 2.0f, 1},
        {"Canvas/Steps", How::set, 0.2f, 0.0f, 0},      {"Canvas/Steps", How::set, 9.0f, 4.0f, 1},
        {"Canvas/Steps", How::drag, 0.6f, 2.0f, 1},     {"Canvas/Steps", How::drag, 0.1f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Slider& slider = widget<Slider>(c.slider);
        if (c.how == How::set) slider.set_value(c.input);
        if (c.how == How::normalized) slider.set_normalized_value(c.input);
        if (c.how == How::drag) {
            EXPECT_EQ(ui_drag(at(c.slider), c.input, 0.5f), "");
        }
        std::string what = std::string(c.slider) + " <- " + std::to_string(c.input);
        EXPECT_FLOAT_EQ(slider.value(), c.value) << what;
        EXPECT_EQ(probe().level_changes, c.events) << what;
        // Without an event the probe's level is still -1, so there is nothing to compare.
        if (c.events) {
            EXPECT_FLOAT_EQ(probe().level, c.value) << what;
        }
    }
}

TEST_F(UiWidgets, SliderFieldWritesKeepTheRangeWithoutAnEvent) {
    Slider& slider = widget<Slider>("Canvas/Volume");
    EXPECT_FLOAT_EQ(slider.value(), 2.0f) << "the scene's value";
    EXPECT_FLOAT_EQ(slider.normalized_value(), 0.2f);
    // Stands in for the lookup of objects by name; the number fields written here refer to no
    // object.
    auto none = [](std::string_view) -> GameObject* { return nullptr; };
    EXPECT_EQ(write_field(slider, "value", 7, none), "");
    EXPECT_FLOAT_EQ(slider.value(), 7.0f);
    EXPECT_EQ(write_field(slider, "value", 50, none), "");
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);
    // Lowering the maximum pulls the current 10 down to 4, so the value stays in range whichever
    // field is written.
    EXPECT_EQ(write_field(slider, "max_value", 4, none), "");
    EXPECT_FLOAT_EQ(slider.value(), 4.0f);
    EXPECT_EQ(probe().level_changes, 0);
}

TEST_F(UiWidgets, TypingIsCutToTheCharacterLimit) {
    ASSERT_EQ(ui_type(at("Canvas/Name"), "Harvester"), "");
    EXPECT_EQ(widget<InputField>("Canvas/Name").text, "Harve");
    // Both the change and the end-edit listener receive the text already cut, not what was typed.
    EXPECT_EQ(probe().trace, "Harve;end:Harve;");

    struct Case {
        const char* text;
        // Counted in characters, not bytes; 0 means no limit, so "abc" is kept whole.
        int limit;
        const char* kept;
    };
    // The escaped literals are split because a hex escape takes in every hex digit after it, and
    // the "be" of "ber" or the "5" would become part of it.
    const Case cases[] = {
        {"Harvester", 5, "Harve"}, {"ab", 5, "ab"}, {"abc", 0, "abc"},
        {"\xC3\x9C" "ber", 1, "\xC3\x9C"},  // never half of a two-byte letter
        {"\xE2\x82\xAC" "5", 1, "\xE2\x82\xAC"},
    };
    for (const Case& c : cases) EXPECT_EQ(limit_characters(c.text, c.limit), c.kept) << c.text;
}

TEST_F(UiWidgets, FillAmountStaysWithinZeroToOne) {
    Image& bar = widget<Image>("Canvas/Bar");
    EXPECT_FLOAT_EQ(bar.fill_amount(), 1.0f) << "the scene wrote 1.7";
    auto none = [](std::string_view) -> GameObject* { return nullptr; };
    // The field write and the setter keep the same range: -0.5 becomes 0 here, and 3 becomes 1
    // through the setter below.
    EXPECT_EQ(write_field(bar, "fill_amount", -0.5, none), "");
    EXPECT_FLOAT_EQ(bar.fill_amount(), 0.0f);
    bar.set_fill_amount(0.4f);
    EXPECT_FLOAT_EQ(bar.fill_amount(), 0.4f);
    bar.set_fill_amount(3.0f);
    EXPECT_FLOAT_EQ(bar.fill_amount(), 1.0f);
}

}  // namespace
}  // namespace furrow
