// ScriptedInput: a pointer and keyboard driven by code (scenario files, tests, automated play).
// The pointer acts as finger 0 by default, so game code reading touches or the mouse sees it.
#pragma once

#include "engine/input/InputSystem.h"

namespace engine {

// The longest a scripted run may wait or last, in seconds of game time (one day): every time in a
// scenario and the length of an input recording are refused beyond it, so a scripted run always ends.
inline constexpr double kMaxScriptedSeconds = 24 * 3600.0;

class ScriptedInput {
public:
    enum class Pointer { Touch, Mouse };
    explicit ScriptedInput(InputSystem& input, Pointer pointer = Pointer::Touch)
        : input_(input), pointer_(pointer) {}

    void Press(Vector2 position);
    void Move(Vector2 position);
    void Release();
    void KeyDown(KeyCode key) { input_.Push({InputEvent::Type::KeyDown, Vector2(0), 0, key}); }
    void KeyUp(KeyCode key) { input_.Push({InputEvent::Type::KeyUp, Vector2(0), 0, key}); }
    bool pressed() const { return pressed_; }
    Vector2 position() const { return position_; }

private:
    InputSystem& input_;
    Pointer pointer_;
    bool pressed_ = false;
    Vector2 position_{0};
};

}  // namespace engine
