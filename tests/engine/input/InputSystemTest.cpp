// Per-frame input state: presses seen for at least a frame, mouse and touch standing in for each
// other, keys, and the screen-press action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace {

using namespace engine;
using Type = InputEvent::Type;

// One frame of the primary pointer and touch 0 as text: "down@10,20 touch:Began" etc.
std::string Frame() {
    // Down and up are asked before held, so a frame that is both an edge and a hold reads as the
    // edge.
    std::string s;
    if (Input::pointerDown())
        s += "down";
    else if (Input::pointerUp())
        s += "up";
    else if (Input::pointerHeld())
        s += "held";
    else
        s += "idle";
    // The casts to int cut off fractions, so the expected texts work only for pointer positions in
    // whole numbers.
    Vector2 p = Input::pointerPosition();
    s += "@" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    if (Input::touchCount() > 0) {
        // The phase's numeric value picks the name, so this array must keep the order of
        // TouchPhase; a phase added or moved there has to be followed here. With no touch the
        // whole " touch:" part is left out, as in "idle@30,40".
        static const char* const phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        s += std::string(" touch:") + phases[static_cast<int>(Input::GetTouch(0).phase)];
    }
    return s;
}

// All four events are queued before the first frame, yet each BeginFrame lets through only one
// press or release and keeps the rest waiting. Frame 1 reads down at 10,20, frame 2 up at 10,20,
// frame 3 down at 30,40 and frame 4 up at 30,40. Without this spreading a quick click would be
// over before the game could see it.
TEST(InputSystem, PressAndReleaseInOneFrameAreSpreadOverTwo) {
    InputSystem input;
    input.Push({Type::MouseDown, {10, 20}, 0});
    input.Push({Type::MouseUp, {10, 20}, 0});
    input.Push({Type::MouseDown, {30, 40}, 0});
    input.Push({Type::MouseUp, {30, 40}, 0});
    std::vector<std::string> frames;
    // Four frames use up the four events; the fifth shows that the touch is gone while the pointer
    // keeps its last position.
    for (int i = 0; i < 5; ++i) {
        input.BeginFrame(0.1f);
        frames.push_back(Frame());
    }
    EXPECT_EQ(frames,
              (std::vector<std::string>{"down@10,20 touch:Began", "up@10,20 touch:Ended",
                                        "down@30,40 touch:Began", "up@30,40 touch:Ended", "idle@30,40"}));
}

// One frame per phase: the press at 0,0, the move to 5,0, a frame without events that must read
// Stationary, the release, and a last frame in which the touch has left the list.
TEST(InputSystem, MouseDragReadsAsTouchZeroWithPhasesAndDeltas) {
    InputSystem input;
    input.Push({Type::MouseDown, {0, 0}, 0});
    input.BeginFrame();
    input.Push({Type::MouseMove, {5, 0}, 0});
    input.BeginFrame();
    // The touch is copied out here because the next BeginFrame moves touch 0 on to its next phase;
    // the checks at the end compare these copies.
    Touch moved = Input::GetTouch(0);
    input.BeginFrame();
    Touch still = Input::GetTouch(0);
    input.Push({Type::MouseUp, {5, 0}, 0});
    input.BeginFrame();
    Touch ended = Input::GetTouch(0);
    input.BeginFrame();
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_EQ(moved.deltaPosition, Vector2(5, 0));
    // rawPosition stays where the press began, while deltaPosition is the way since the previous
    // frame: (5,0) - (0,0) = (5,0).
    EXPECT_EQ(moved.rawPosition, Vector2(0, 0));
    EXPECT_EQ(still.phase, TouchPhase::Stationary);
    EXPECT_EQ(ended.phase, TouchPhase::Ended);
    EXPECT_EQ(Input::touchCount(), 0);
}

// 7 and 8 are finger ids and not indices: GetTouch(1) is the second finger to land, and its
// fingerId is 8.
TEST(InputSystem, FirstFingerDrivesTheMouseAndSecondFingersAreTouchesOnly) {
    InputSystem input;
    input.Push({Type::TouchDown, {100, 50}, 7});
    input.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::pointerPosition(), Vector2(100, 50));
    // Events of two different fingers are taken up in the same frame. Finger 8 begins while finger
    // 7 moves the pointer to 110,50, and the new finger neither presses the mouse again nor pulls
    // it to 300,60.
    input.Push({Type::TouchDown, {300, 60}, 8});
    input.Push({Type::TouchMove, {110, 50}, 7});
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 8);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::pointerPosition(), Vector2(110, 50));
    // Lifting finger 7 gives one frame of button up. In the frame after, only finger 8 is left,
    // and it does not take over the mouse.
    input.Push({Type::TouchUp, {110, 50}, 7});
    input.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    input.BeginFrame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::pointerPosition(), Vector2(110, 50)) << "the mouse stays where the finger left";
}

// A key pressed and released between two frames is spread like a pointer click: the first frame
// has GetKeyDown and GetKey both true, the second has GetKeyUp with GetKey already false.
TEST(InputSystem, KeysAndTheBackKey) {
    InputSystem input;
    input.Push({Type::KeyDown, {}, 0, KeyCode::Escape});
    input.Push({Type::KeyUp, {}, 0, KeyCode::Escape});
    input.BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    input.BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // Names are not always those of the enum: "back" means Escape and the digit "3" means Alpha3.
    // An unknown name gives nullopt, not some default key.
    EXPECT_EQ(KeyFromName("back"), KeyCode::Escape);
    EXPECT_EQ(KeyFromName("3"), KeyCode::Alpha3);
    EXPECT_EQ(KeyFromName("space"), KeyCode::Space);
    EXPECT_EQ(KeyFromName("Nope"), std::nullopt);
}

// The text carries the x of each call, which shows where it was raised: started at the press (x =
// 1), performed after the move (x = 2), canceled at the release (x = 2).
TEST(InputSystem, ScreenPressActionStartsPerformsAndCancels) {
    InputSystem input;
    std::vector<std::string> heard;
    auto& action = Input::screenPress();
    action.started.Add(
        [&](Vector2 p) { heard.push_back("started " + std::to_string(static_cast<int>(p.x))); });
    action.performed.Add(
        [&](Vector2 p) { heard.push_back("performed " + std::to_string(static_cast<int>(p.x))); });
    action.canceled.Add(
        [&](Vector2 p) { heard.push_back("canceled " + std::to_string(static_cast<int>(p.x))); });
    input.Push({Type::TouchDown, {1, 1}, 0});
    input.BeginFrame();
    EXPECT_TRUE(action.WasPressedThisFrame());
    input.Push({Type::TouchMove, {2, 1}, 0});
    input.BeginFrame();
    EXPECT_TRUE(action.IsPressed());
    // A frame held without movement; the expected list has a single "performed", so staying down
    // does not raise it again.
    input.BeginFrame();
    input.Push({Type::TouchUp, {2, 1}, 0});
    input.BeginFrame();
    EXPECT_TRUE(action.WasReleasedThisFrame());
    EXPECT_EQ(heard, (std::vector<std::string>{"started 1", "performed 2", "canceled 2"}));
}

TEST(InputSystem, LosingFocusReleasesEverything) {
    InputSystem input;
    input.Push({Type::MouseDown, {4, 4}, 0});
    input.Push({Type::KeyDown, {}, 0, KeyCode::A});
    input.BeginFrame();
    // ReleaseAll shows its effect through the next BeginFrame, so the game gets ordinary up edges
    // for the button and the key and not just a silent change to "not held".
    input.ReleaseAll();
    input.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::anyKey());
}

// No InputSystem is alive here, since those of the other tests are locals that end with their
// test. The static queries must still answer "nothing pressed".
TEST(Input, WithoutAnInputSystemNothingIsPressed) {
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

}  // namespace
