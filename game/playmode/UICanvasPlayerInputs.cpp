// UICanvasPlayerInputs: joystick, look and key outputs into the current robot's input record.
#include "game/playmode/UICanvasPlayerInputs.h"

#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/UIVirtualButton.h"

// Carries widget output into the PlayerInputs record of the current robot. Bind subscribes to the
// joystick and look area, whose values then arrive at VirtualMoveInput and VirtualLookInput, while
// key names come in through VirtualKeyInput. Each writer checks playerInputs first, so input is
// dropped while there is no record. Init takes the record from the manager's current character,
// then sets the buttons up.
void UICanvasPlayerInputs::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, playerInputs);
    MARVASK_FIELD(v, uiVirtualButtons);
    MARVASK_FIELD(v, joystick);
    MARVASK_FIELD(v, lookArea);
}

void UICanvasPlayerInputs::Methods(engine::MethodTable& t) {
    t.Add("Init", &UICanvasPlayerInputs::Init);
    t.Add("VirtualKeyInput", &UICanvasPlayerInputs::VirtualKeyInput);
}

void UICanvasPlayerInputs::Start() { Bind(); }

void UICanvasPlayerInputs::OnEnable() {
    // A document's references are in place by Start; later enables bind at once.
    if (internal.started) Bind();
}

// The flag keeps a repeated call from adding the listeners twice and overwriting the tokens that
// OnDisable needs to remove them.
void UICanvasPlayerInputs::Bind() {
    if (bound) return;
    bound = true;
    // The listeners test this reference before use, so an output that arrives once it no longer
    // resolves is ignored.
    engine::Ref<UICanvasPlayerInputs> self = this;
    if (joystick)
        moveToken = joystick->joystickOutputEvent.AddListener([self](engine::Vector2 value) {
            if (self) self->VirtualMoveInput(value);
        });
    if (lookArea)
        lookToken = lookArea->touchZoneOutputEvent.AddListener([self](engine::Vector2 value) {
            if (self) self->VirtualLookInput(value);
        });
}

void UICanvasPlayerInputs::OnDisable() {
    if (bound) {
        if (joystick) joystick->joystickOutputEvent.RemoveListener(moveToken);
        if (lookArea) lookArea->touchZoneOutputEvent.RemoveListener(lookToken);
        bound = false;
    }
    // A joystick held when the controls go away must not keep the robot walking.
    if (playerInputs) playerInputs->move = engine::Vector2(0.0f);
}

void UICanvasPlayerInputs::Init() {
    // Cleared first, so that a missing manager or character does not leave the previous robot's
    // record in place.
    playerInputs = nullptr;
    if (PlayModeManager* manager = PlayModeManager::Instance.get())
        if (manager->character) playerInputs = manager->character->GetComponent<PlayerInputs>();
    for (auto& button : uiVirtualButtons)
        if (button) button->Init();
}

void UICanvasPlayerInputs::VirtualMoveInput(engine::Vector2 virtualMoveDirection) {
    if (!playerInputs) return;
    // The move already in the record stays as it is during these two states. AutoMove still takes
    // moves here, although KeyInputable refuses keys in it.
    if (playerInputs->states == States::Transform || playerInputs->states == States::Action) return;
    playerInputs->move = virtualMoveDirection;
}

void UICanvasPlayerInputs::VirtualLookInput(engine::Vector2 virtualLookDirection) {
    if (playerInputs) playerInputs->look = virtualLookDirection;
}

void UICanvasPlayerInputs::VirtualJumpInput(bool virtualJumpState) {
    if (playerInputs) playerInputs->jump = virtualJumpState;
}

void UICanvasPlayerInputs::VirtualSprintInput(bool virtualSprintState) {
    if (playerInputs) playerInputs->sprint = virtualSprintState;
}

void UICanvasPlayerInputs::VirtualKeyInput(const std::string& key) {
    if (!playerInputs || !KeyInputable()) return;
    playerInputs->KeyInput(key);
}

bool UICanvasPlayerInputs::KeyInputable() const {
    if (!playerInputs) return false;
    States s = playerInputs->states;
    return s == States::Idle || s == States::Move || s == States::Exception;
}

// The first match wins if two buttons share an action number, and empty references are skipped.
UIVirtualButton* UICanvasPlayerInputs::ButtonFor(int actionId) const {
    for (const auto& button : uiVirtualButtons)
        if (button && button->actionId == actionId) return button.get();
    return nullptr;
}
