// The skip popup's event reaching the placement check.
#include "game/assembly/CharacterCheckBehaviour.h"

#include "game/assembly/UISkipCheckPopUp.h"

// Ties the skip popup's static event to the enabled time of this component: added on enable,
// removed on disable. The handler forwards to a virtual method, so the derived class decides what
// a skip does.
void CharacterCheckBehaviour::OnEnable() {
    UISkipCheckPopUp::CharacterCheckTriggerDownEvent.Add(
        this, &CharacterCheckBehaviour::CharacterCheckHandlerTriggerDown);
}

void CharacterCheckBehaviour::OnDisable() {
    UISkipCheckPopUp::CharacterCheckTriggerDownEvent.Remove(
        this, &CharacterCheckBehaviour::CharacterCheckHandlerTriggerDown);
}

void CharacterCheckBehaviour::CharacterCheckHandlerTriggerDown() {
    CharacterCheckTriggerOn();
}
