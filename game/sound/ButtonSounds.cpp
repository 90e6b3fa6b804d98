// ButtonSounds: button click and hover sounds through the sound manager.
#include "ButtonSounds.h"

#include "SoundManager.h"

// Gives a button two sounds that can be set as fields and triggered by name through the method
// table. Both play methods check the clip and the sound manager first, so a missing one means
// silence.
void ButtonSounds::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, pressedSound);
    MARVASK_FIELD(v, rolloverSound);
}

void ButtonSounds::Methods(engine::MethodTable& t) {
    t.Add("PlayPressedSound", &ButtonSounds::PlayPressedSound);
    t.Add("PlayRolloverSound", &ButtonSounds::PlayRolloverSound);
}

void ButtonSounds::PlayPressedSound() {
    if (pressedSound && SoundManager::Instance != nullptr) SoundManager::Instance->SFXPlay(pressedSound);
}

void ButtonSounds::PlayRolloverSound() {
    if (rolloverSound && SoundManager::Instance != nullptr) SoundManager::Instance->SFXPlay(rolloverSound);
}
