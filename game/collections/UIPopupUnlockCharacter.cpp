// The robot unlock notice.
#include "game/collections/UIPopupUnlockCharacter.h"

#include "engine/core/Debug.h"
#include "game/sound/SoundManager.h"

// Presents the stored robot record with a sound, a name and an icon. Store has to come before
// Init, which only calls SetUI.
void UIPopupUnlockCharacter::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, nameText);
    MARVASK_FIELD(v, icon);
}

// Both names lead to the same work, so calling both plays the fanfare twice.
void UIPopupUnlockCharacter::Methods(engine::MethodTable& t) {
    t.Add("Init", &UIPopupUnlockCharacter::Init);
    t.Add("SetUI", &UIPopupUnlockCharacter::SetUI);
}

void UIPopupUnlockCharacter::SetUI() {
    if (SoundManager::Instance) SoundManager::Instance->SFXPlay(SfxType::UnlockCharacter);
    if (nameText) nameText->SetTerm(characterData.devName);
    if (!icon) return;
    // The robot icons come with the common content.
    icon->SetAtlasFromCommon(iconAtlasName);
    icon->SetIconName(characterData.iconName);
}
