// Scripted pointer and keys.
#include "engine/input/ScriptedInput.h"

namespace engine {

void ScriptedInput::Press(Vector2 p) {
    // Ends the earlier press first, so downs and ups stay paired. This must run before position_
    // changes, since Release reports the old point.
    if (pressed_) Release();
    position_ = p;
    pressed_ = true;
    input_.Push(
        {pointer_ == Pointer::Touch ? InputEvent::Type::TouchDown : InputEvent::Type::MouseDown, p, 0});
}

void ScriptedInput::Move(Vector2 p) {
    position_ = p;
    // A mouse moves with no button down, but a finger reports motion only while pressed.
    if (pointer_ == Pointer::Mouse)
        input_.Push({InputEvent::Type::MouseMove, p, 0});
    else if (pressed_)
        input_.Push({InputEvent::Type::TouchMove, p, 0});
}

void ScriptedInput::Release() {
    if (!pressed_) return;
    pressed_ = false;
    input_.Push(
        {pointer_ == Pointer::Touch ? InputEvent::Type::TouchUp : InputEvent::Type::MouseUp, position_, 0});
}

}  // namespace engine
