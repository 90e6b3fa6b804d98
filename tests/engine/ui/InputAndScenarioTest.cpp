// The UI reading the engine Input (the desktop and scenario path): a scenario taps a button by
// name, and a mouse hover highlights.
#include <optional>

#include "engine/input/Scenario.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiTestFixture.h"

namespace {

// Runs the UI on the engine's Input instead of the fixture's own pointers. Each test sets
// pollInput to a function that begins an input frame, and then Step drives the rest.
class InputAndScenarioTest : public test::UiTest {
protected:
    void SetUp() override {
        // The base goes first because it sets up what the next two calls build on. The commands
        // must be registered before a test runs a script that uses tap-ui.
        UiTest::SetUp();
        engine::RegisterUiScenarioCommands();
        UseInput();
    }
};

TEST_F(InputAndScenarioTest, AScenarioTapsAButtonByItsPath) {
    auto* canvas = MakeCanvas("Menu");
    auto* play = MakeElement<engine::UI::Image>("Play", canvas->transform(), {200, 100}, {300, -200})
                     ->gameObject()
                     ->AddComponent<engine::UI::Button>();
    int clicks = 0;
    play->onClick.AddListener([&] { ++clicks; });
    std::string error;
    auto scenario =
        engine::Scenario::Parse("wait 0.1\ntap-ui Menu/Play\nwait 0.2\nquit\n", "menu.txt", &error);
    ASSERT_TRUE(scenario) << error;
    engine::ScenarioRunner runner(*scenario, input, engine());
    // The runner advances before BeginFrame, so input made by the script is in place when the
    // frame begins. The function holds references to locals of this test.
    engine().pollInput = [&] {
        runner.Advance();
        input.BeginFrame(0.1f);
    };
    // The limit of 20 frames keeps a script that never finishes from hanging the test.
    for (int i = 0; i < 20 && !runner.finished(); ++i) Step();
    EXPECT_FALSE(runner.failed()) << runner.failure();
    EXPECT_EQ(clicks, 1);

    // A path to no object still parses. The failure comes when the command runs, and the runner
    // then reports it with exit code 3.
    auto missing = engine::Scenario::Parse("tap-ui Menu/Nope\n", "missing.txt", &error);
    ASSERT_TRUE(missing) << error;
    engine::ScenarioRunner failing(*missing, input, engine());
    engine().pollInput = [&] {
        failing.Advance();
        input.BeginFrame(0.1f);
    };
    Step(2);
    EXPECT_TRUE(failing.failed());
    EXPECT_EQ(failing.exitCode(), 3);
}

TEST_F(InputAndScenarioTest, TheMouseFromInputHoversAndClicks) {
    auto* canvas = MakeCanvas();
    auto* button = MakeElement<engine::UI::Image>("B", canvas->transform(), {200, 100})
                       ->gameObject()
                       ->AddComponent<engine::UI::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // No script here, so the function just begins the frame, and the scripted mouse below supplies
    // the input.
    engine().pollInput = [&] { input.BeginFrame(0.1f); };
    engine::ScriptedInput mouse(input, engine::ScriptedInput::Pointer::Mouse);
    mouse.Move({640, 360});
    Step(2);
    EXPECT_EQ(button->currentSelectionState(), engine::UI::SelectionState::Highlighted);
    // Press and release are split by a Step so that the UI sees the button go down in one frame
    // and up in a later one.
    mouse.Press({640, 360});
    Step();
    mouse.Release();
    Step(2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
