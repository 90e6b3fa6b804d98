// UIKeyboardPlayerInputs: keyboard walking, skills and transform through the on-screen controls.
#include "game/playmode/UIKeyboardPlayerInputs.h"

#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/playmode/UICanvasPlayerInputs.h"
#include "game/playmode/UIVirtualButton.h"
#include "game/ui/PopupManager.h"

namespace {

// Polls the keyboard once a frame. Update turns the held direction into VirtualMoveInput calls,
// with moving remembering whether the last frame had one, then passes the number keys and T to the
// button that ButtonFor finds. An open popup forces the direction to zero and ends the frame
// before those presses are read.
bool PopupOpen() {
    PopupManager* popups = PopupManager::Instance.get();
    if (!popups) return false;
    // Being in the list is not enough: a popup counts as open when it is out of its pool and
    // active together with its parents.
    for (const auto& popup : popups->allPools)
        if (popup && !popup->InPool() && popup->gameObject()->activeInHierarchy()) return true;
    return false;
}

}  // namespace

void UIKeyboardPlayerInputs::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, uiCanvasPlayerInputs);
}

void UIKeyboardPlayerInputs::Awake() {
    if (!uiCanvasPlayerInputs) uiCanvasPlayerInputs = GetComponent<UICanvasPlayerInputs>();
}

engine::Vector2 UIKeyboardPlayerInputs::KeyboardMove() {
    using engine::Input;
    using engine::KeyCode;
    engine::Vector2 move(0.0f);
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)) move.x -= 1;
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)) move.x += 1;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) move.y += 1;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) move.y -= 1;
    float length = glm::length(move);
    // Up and right together give (1, 1), length about 1.41, scaled to about (0.71, 0.71) so that
    // diagonals are no faster. Opposite keys cancel to zero, which the test keeps away from the
    // division.
    return length > 1 ? move / length : move;
}

void UIKeyboardPlayerInputs::Update() {
    UICanvasPlayerInputs* canvas = uiCanvasPlayerInputs.get();
    if (!canvas) return;
    engine::Vector2 move = PopupOpen() ? engine::Vector2(0.0f) : KeyboardMove();
    bool held = move != engine::Vector2(0.0f);
    // The first frame after a release still sends a zero, which stops the robot. After that
    // nothing is sent, so an idle keyboard does not overwrite the joystick's move.
    if (held || moving) canvas->VirtualMoveInput(move);
    moving = held;
    if (PopupOpen()) return;

    using engine::Input;
    using engine::KeyCode;
    const KeyCode skillKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5};
    for (int action = 1; action <= 5; ++action)
        if (Input::GetKeyDown(skillKeys[action - 1]))
            if (UIVirtualButton* button = canvas->ButtonFor(action)) {
                if (button->isActiveAndEnabled()) button->ClickSkill();
                // At most one skill is pressed per frame: the lowest number wins, and T is not
                // read in that frame.
                return;
            }
    if (Input::GetKeyDown(KeyCode::T))
        if (UIVirtualButton* button = canvas->ButtonFor(UIVirtualButton::transformActionId))
            if (button->isActiveAndEnabled()) button->ClickTransform();
}

void UIKeyboardPlayerInputs::OnDisable() {
    if (moving && uiCanvasPlayerInputs) uiCanvasPlayerInputs->VirtualMoveInput(engine::Vector2(0.0f));
    moving = false;
}
