// ScriptedInput: a pointer and keyboard driven by code (scenario files, tests, automated play).
// The pointer acts as finger 0 by default, so game code reading touches or the mouse sees it.
#pragma once

#include "engine/input/InputSystem.h"

namespace engine {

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
