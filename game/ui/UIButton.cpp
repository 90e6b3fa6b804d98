// The sounding button: pressed sound on click, rollover sound on a mouse's entry.
#include "game/ui/UIButton.h"

#include "engine/core/GameObject.h"

void UIButton::Fields(engine::FieldVisitor& v) {
    Button::Fields(v);
    MARVASK_FIELD(v, pointerWasUp);
}

void UIButton::Awake() {
    Button::Awake();
    buttonSounds = gameObject()->GetComponent<ButtonSounds>();
}

void UIButton::OnPointerClick(engine::PointerEventData& eventData) {
    if (buttonSounds != nullptr && IsInteractable() && isActiveAndEnabled()) buttonSounds->PlayPressedSound();
    Button::OnPointerClick(eventData);
}

void UIButton::OnPointerUp(engine::PointerEventData& eventData) {
    pointerWasUp = true;
    Button::OnPointerUp(eventData);
}

// A lifted finger reports an entry after its up, and a touch enters as it presses: neither is a
// hover, so only a mouse that was not just released plays the rollover sound.
void UIButton::OnPointerEnter(engine::PointerEventData& eventData) {
    if (pointerWasUp) {
        pointerWasUp = false;
    } else if (buttonSounds != nullptr && IsInteractable() && eventData.isMouse() && !eventData.pressed) {
        buttonSounds->PlayRolloverSound();
    }
    Button::OnPointerEnter(eventData);
}

void UIButton::OnPointerExit(engine::PointerEventData& eventData) {
    pointerWasUp = false;
    Button::OnPointerExit(eventData);
}
