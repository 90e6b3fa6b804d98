// Input: the static facade game code reads — the primary pointer (mouse or first touch), touches,
// keys and the screen-press action. Positions are screen pixels, origin bottom-left, y up.
//
// A child may use a mouse or a finger; both work everywhere: while no finger is down, the left
// mouse button shows up as touch 0, and while a finger is down, the first touch drives the mouse
// position and button 0. The state changes once per frame, at the frame's start (InputSystem).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};
    Vector2 rawPosition{0};    // where the touch began
    Vector2 deltaPosition{0};  // movement since last frame
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

// The "press anywhere on the screen" action: started when the primary pointer goes down,
// performed every frame it moves while held, canceled when it goes up.
class ScreenPressAction {
public:
    Event<void(Vector2)> started;
    Event<void(Vector2)> performed;
    Event<void(Vector2)> canceled;
    bool IsPressed() const { return pressed_; }
    bool WasPressedThisFrame() const { return pressedThisFrame_; }
    bool WasReleasedThisFrame() const { return releasedThisFrame_; }
    Vector2 ReadValue() const { return position_; }

private:
    friend class InputSystem;
    bool pressed_ = false, pressedThisFrame_ = false, releasedThisFrame_ = false;
    Vector2 position_{0};
};

class Input {
public:
    // --- mouse (or the first touch) ---
    static Vector3 mousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();
    static bool mousePresent();

    // --- touches (or the left mouse button as touch 0) ---
    static int touchCount();
    // The touch at `index` (0 .. touchCount() - 1); a default touch when out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }

    // --- primary pointer: whichever of mouse or first touch is in use ---
    static Vector2 pointerPosition();
    static bool pointerDown();  // went down this frame
    static bool pointerHeld();
    static bool pointerUp();  // went up this frame

    // --- keys ---
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    // Text typed this frame (UTF-8).
    static std::string inputString();

    static ScreenPressAction& screenPress();
};

}  // namespace engine
