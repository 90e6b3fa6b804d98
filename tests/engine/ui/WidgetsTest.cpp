// Buttons, toggles, sliders, the joystick and the drag area, driven by scripted pointers.
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestFixture.h"
#include "engine/ui/VirtualJoystick.h"

using engine::Vector2;

namespace {

// A button that also notes the pointer hooks it extends.
class NotingButton : public engine::UI::Button {
public:
    // Borrowed pointer to the test's log. The hooks below use it without a null check, so it has
    // to be set before the first frame that delivers a pointer event.
    std::vector<std::string>* events = nullptr;
    void OnPointerDown(engine::PointerEventData& e) override {
        Button::OnPointerDown(e);
        events->push_back("down");
    }
    // The base runs first, so anything it raised from inside this call would be logged ahead of
    // "up". The expected order "up", "click" therefore shows that the click comes after this hook
    // has returned.
    void OnPointerUp(engine::PointerEventData& e) override {
        Button::OnPointerUp(e);
        events->push_back("up");
    }
    void OnPointerEnter(engine::PointerEventData& e) override {
        Button::OnPointerEnter(e);
        events->push_back("enter");
    }
    void OnPointerExit(engine::PointerEventData& e) override {
        Button::OnPointerExit(e);
        events->push_back("exit");
    }
};

class WidgetsTest : public test::UiTest {
protected:
    // Lives in the fixture rather than in the test body, so the pointer held by a button stays
    // valid while TearDown shuts the engine down.
    std::vector<std::string> events;
};

// The button is 200 x 120 around the screen centre (640, 360), so it covers x 540..740 and y
// 300..420. The scripted pointer changes take effect in the Step that follows them, which is why
// each one is paired with a frame.
TEST_F(WidgetsTest, ButtonClickSequenceAndTouchLeavesNoRollover) {
    auto* canvas = MakeCanvas();
    auto* image = MakeElement<engine::UI::Image>("Play", canvas->transform(), {200, 120});
    auto* button = image->gameObject()->AddComponent<NotingButton>();
    button->events = &events;
    button->onClick.AddListener([&] { events.push_back("click"); });
    Step();

    pointers.Press(0, {640, 360});
    Step();
    EXPECT_EQ(button->currentSelectionState(), engine::UI::SelectionState::Pressed);
    EXPECT_EQ(image->tint, button->colors.pressedColor);
    pointers.Release(0);
    Step();
    // A touch has no hover before it lands or after it lifts, so the one press brings both "enter"
    // and "down", and the release ends with "exit" after the click.
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    // After a touch the button is back to normal: no rollover highlight remains.
    EXPECT_EQ(button->currentSelectionState(), engine::UI::SelectionState::Normal);
    EXPECT_EQ(image->tint, button->colors.normalColor);

    // A touch that slides onto the button after pressing elsewhere enters it without highlighting.
    pointers.Press(0, {100, 100});
    Step();
    // The press at (100, 100) was outside the button, so this move brings in a finger that the
    // button never saw go down. It must end up neither Pressed nor Highlighted.
    pointers.MoveTo(0, {640, 360});
    Step();
    EXPECT_EQ(button->currentSelectionState(), engine::UI::SelectionState::Normal);
    pointers.Release(0);
    Step();
    // A hovering mouse does highlight.
    pointers.Hover({640, 360});
    Step();
    EXPECT_EQ(button->currentSelectionState(), engine::UI::SelectionState::Highlighted);
}

TEST_F(WidgetsTest, ButtonListenersComeAndGoAndANonInteractableButtonIgnoresTaps) {
    auto* canvas = MakeCanvas();
    auto* button = MakeElement<engine::UI::Image>("B", canvas->transform(), {200, 120})
                       ->gameObject()
                       ->AddComponent<engine::UI::Button>();
    int first = 0, second = 0;
    // The token identifies this one listener for RemoveListener. The second listener's token is
    // dropped, and that listener stays registered until RemoveAllListeners.
    auto token = button->onClick.AddListener([&] { ++first; });
    button->onClick.AddListener([&] { ++second; });
    Step();
    Tap({640, 360});
    button->onClick.RemoveListener(token);
    Tap({640, 360});
    // The first listener heard only the tap before its removal, while the second heard both, so
    // removing one leaves the other in place.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    button->onClick.RemoveAllListeners();
    Tap({640, 360});
    EXPECT_EQ(second, 2);

    // A live listener is needed here. After RemoveAllListeners a tap would count nothing anyway,
    // and the unchanged count below would say nothing about interactable.
    button->onClick.AddListener([&] { ++first; });
    button->interactable = false;
    Tap({640, 360});
    EXPECT_EQ(first, 1);
    Step();
    EXPECT_EQ(button->currentSelectionState(), engine::UI::SelectionState::Disabled);
}

TEST_F(WidgetsTest, ToggleGroupKeepsExactlyOneOn) {
    auto* canvas = MakeCanvas();
    auto* group = canvas->gameObject()->AddComponent<engine::UI::ToggleGroup>();
    std::vector<engine::UI::Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The offsets -200, 0 and 200 from the centre put the toggles at x 440, 640 and 840. Each
        // is 100 wide, so they do not overlap and the third covers 790..890.
        auto* t = MakeElement<engine::UI::Image>("T" + std::to_string(i), canvas->transform(), {100, 100},
                                                 {-200.0f + 200.0f * i, 0})
                      ->gameObject()
                      ->AddComponent<engine::UI::Toggle>();
        t->group = group;
        toggles.push_back(t);
    }
    std::vector<std::string> changes;
    // The toggle is captured by value because the loop variable changes, while the log is captured
    // by reference. An entry is the object's name with "+" for on or "-" for off.
    for (auto* t : toggles)
        t->onValueChanged.AddListener(
            [&, t](bool on) { changes.push_back(t->gameObject()->name + (on ? "+" : "-")); });
    toggles[0]->SetIsOn(true);
    Step();
    Tap({840, 360});  // the third toggle
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // SetIsOn from code notifies just like a tap, hence "T0+". In the switch the old toggle
    // reports off before the new one reports on, so a listener never hears of two toggles being
    // on.
    EXPECT_EQ(changes, (std::vector<std::string>{"T0+", "T0-", "T2+"}));
    // Tapping the one that is on cannot switch the group off.
    Tap({840, 360});
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
    // With this set, the same tap that was refused above turns off the last active toggle and
    // leaves the group empty.
    group->allowSwitchOff = true;
    Tap({840, 360});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, SliderFollowsThePointerAndMovesItsFill) {
    auto* canvas = MakeCanvas();
    auto* track = MakeElement<engine::UI::Image>("Slider", canvas->transform(), {400, 40});
    auto* slider = track->gameObject()->AddComponent<engine::UI::Slider>();
    // The size is zero because the slider drives the fill through its anchors: anchorMax.x is the
    // filled share of the track.
    auto* fill = MakeElement("Fill", track->transform(), {0, 0});
    slider->fillRect = fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    float reported = -1;
    slider->onValueChanged.AddListener([&](float v) { reported = v; });
    Step();
    // The track spans x 440..840.
    pointers.Press(0, {540, 360});
    Step();
    // The press is 100 units into a 400 unit track, a share of 0.25, which on the range 0..10
    // gives 2.5. Pressing the track is enough; no drag is needed.
    EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
    // x 1000 lies past the track's end at 840. The slider keeps following a pointer that pressed
    // it, and the value stops at maxValue.
    pointers.MoveTo(0, {1000, 360});
    Step();
    pointers.Release(0);
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    EXPECT_FLOAT_EQ(reported, 10.0f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    // The fill follows the rounded value and not the requested one: 3 / 10 = 0.3, where 3.4 would
    // have given 0.34.
    EXPECT_NEAR(fill->anchorMax.x, 0.3f, 1e-5f);
}

TEST_F(WidgetsTest, JoystickOutputsTheClampedOffsetWhileTouchedAndZeroOnRelease) {
    auto* canvas = MakeCanvas();
    auto* stick = MakeElement<engine::UI::Image>("Joystick", canvas->transform(), {200, 200})
                      ->gameObject()
                      ->AddComponent<engine::UI::VirtualJoystick>();
    auto* handle = MakeElement("Handle", stick->transform(), {80, 80});
    stick->handle = handle;
    stick->movementRange = 100;
    std::vector<Vector2> outputs;
    stick->joystickOutputEvent.AddListener([&](Vector2 v) { outputs.push_back(v); });
    Step();
    pointers.Press(0, {640 + 50, 360});
    Step();
    // The output is the offset from the stick's centre divided by movementRange: 50 / 100 = 0.5.
    EXPECT_NEAR(stick->value().x, 0.5f, 1e-4f);
    EXPECT_NEAR(stick->value().y, 0.0f, 1e-4f);
    // Far beyond the range up and to the right: clamped to length 1.
    pointers.MoveTo(0, {640 + 300, 360 + 300});
    Step();
    EXPECT_NEAR(glm::length(stick->value()), 1.0f, 1e-4f);
    EXPECT_NEAR(stick->value().x, stick->value().y, 1e-4f);
    // The offset (300, 300) is about 424 long and is cut to the range of 100 along the same
    // diagonal, so the handle moves about 70.7 on each axis.
    EXPECT_NEAR(handle->anchoredPosition.x, 100.0f / std::sqrt(2.0f), 1e-3f);
    pointers.Release(0);
    Step();
    EXPECT_EQ(stick->value(), Vector2(0, 0));
    // The release is sent as an event too, so a listener that keeps the last output does not go on
    // moving after the finger lifts.
    EXPECT_EQ(outputs.back(), Vector2(0, 0));
    EXPECT_EQ(handle->anchoredPosition, Vector2(0, 0));
}

TEST_F(WidgetsTest, DragAreaOutputsTheOffsetFromThePress) {
    auto* canvas = MakeCanvas();
    auto* area = MakeElement<engine::UI::Image>("Look", canvas->transform(), {600, 600})
                     ->gameObject()
                     ->AddComponent<engine::UI::DragArea>();
    area->magnitudeMultiplier = 0.5f;
    Step();
    pointers.Press(0, {600, 300});
    Step();
    pointers.MoveTo(0, {640, 280});
    Step();
    // The finger moved (40, -20) from the press point, and the multiplier 0.5 makes that (20,
    // -10). Unlike the joystick's output, this one is not limited to length 1 and does not depend
    // on the area's centre.
    EXPECT_EQ(area->value(), Vector2(20, -10));
    pointers.Release(0);
    Step();
    EXPECT_EQ(area->value(), Vector2(0, 0));
}

}  // namespace
