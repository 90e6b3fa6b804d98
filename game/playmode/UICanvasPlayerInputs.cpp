// UICanvasPlayerInputs: joystick, look and key outputs into the current robot's input record.
#include "game/playmode/UICanvasPlayerInputs.h"

#include "game/playmode/UIVirtualButton.h"

void UICanvasPlayerInputs::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, playerInputs);
    MARVASK_FIELD(v, uiVirtualButtons);
}
void UICanvasPlayerInputs::Init() {}
void UICanvasPlayerInputs::VirtualMoveInput(engine::Vector2) {}
void UICanvasPlayerInputs::VirtualLookInput(engine::Vector2) {}
void UICanvasPlayerInputs::VirtualJumpInput(bool) {}
void UICanvasPlayerInputs::VirtualSprintInput(bool) {}
void UICanvasPlayerInputs::VirtualKeyInput(const std::string&) {}
bool UICanvasPlayerInputs::KeyInputable() const { return false; }
