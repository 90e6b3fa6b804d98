// Subscription of the tap listeners to the robot cells' tap event.
#include "game/select/SelectCharacterTriggerBehaviour.h"

#include "game/select/SelectCharacerImageConverter.h"

void SelectCharacterTriggerBehaviour::OnEnable() {
    SelectCharacerImageConverter::SelectCharacterTriggerDownEvent.Add(
        this, &SelectCharacterTriggerBehaviour::HandlerSelectCharacterTriggerDown);
}

void SelectCharacterTriggerBehaviour::OnDisable() {
    SelectCharacerImageConverter::SelectCharacterTriggerDownEvent.Remove(
        this, &SelectCharacterTriggerBehaviour::HandlerSelectCharacterTriggerDown);
}
