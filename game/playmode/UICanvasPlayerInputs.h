// UICanvasPlayerInputs: the controls canvas: writes the joystick and button outputs into the
// current robot's input record, refusing keys while the robot is busy.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/playmode/PlayerInputs.h"

class UIVirtualButton;

class UICanvasPlayerInputs : public engine::Behaviour {
public:
    engine::Ref<PlayerInputs> playerInputs;
    std::vector<engine::Ref<UIVirtualButton>> uiVirtualButtons;
    // The widgets whose outputs drive the record: the joystick moves, the drag area looks.
    engine::Ref<engine::UI::VirtualJoystick> joystick;
    engine::Ref<engine::UI::DragArea> lookArea;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);
    // The widgets' outputs are bound from Start on, while enabled.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Binds to the robot of PlayModeManager.character and sets every button up.
    void Init();
    void VirtualMoveInput(engine::Vector2 virtualMoveDirection);
    void VirtualLookInput(engine::Vector2 virtualLookDirection);
    void VirtualJumpInput(bool virtualJumpState);
    void VirtualSprintInput(bool virtualSprintState);
    void VirtualKeyInput(const std::string& key);
    // True while the robot accepts keys (Idle, Move, Exception).
    bool KeyInputable() const;
    // The button of that action number (6: the transform button), or nullptr.
    UIVirtualButton* ButtonFor(int actionId) const;

private:
    void Bind();
    bool bound = false;
    uint64_t moveToken = 0;
    uint64_t lookToken = 0;
};
