// UIKeyboardPlayerInputs: the controls from a desktop keyboard, so a parent at a computer can play:
// arrows or W A S D walk, 1 to 5 press the skill buttons, T presses the transform button. Keys go
// through the same paths as the on-screen controls (the joystick's move, the buttons' clicks with
// their sounds, locks and unlock offers). Ignored while a popup is open.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

class UICanvasPlayerInputs;

class UIKeyboardPlayerInputs : public engine::Behaviour {
public:
    // Taken from the same object when not set.
    engine::Ref<UICanvasPlayerInputs> uiCanvasPlayerInputs;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // The walking direction of the held arrow and W A S D keys, length at most 1.
    static engine::Vector2 KeyboardMove();

private:
    // The keyboard moved the robot in the last frame (so a release sends one stop).
    bool moving = false;
};
