// UIBuyCharacterSkillCheckPopUp: the skill confirmation.
#include "game/collections/UIBuyCharacterSkillCheckPopUp.h"

#include "engine/core/Document.h"
#include "game/data/UserManager.h"
#include "game/ui/PopupManager.h"

// Asks about a skill and grants it when the confirm button is pressed. Init ties the skill to the
// button, and the press runs SetSKill, which adds it to the player, opens its notice and switches
// this object off.
void UIBuyCharacterSkillCheckPopUp::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, infoText);
    MARVASK_FIELD(v, conformButton);
}

void UIBuyCharacterSkillCheckPopUp::Init(CharacterSkillData skill) {
    if (infoText) infoText->SetTerm("GetSkill");
    if (!conformButton) return;
    // Without this, a reused popup would also grant the skill of an earlier Init.
    conformButton->onClick.RemoveAllListeners();
    engine::Ref<UIBuyCharacterSkillCheckPopUp> self = this;
    conformButton->onClick.AddListener([self, skill] {
        if (self) self->SetSKill(skill);
    });
}

void UIBuyCharacterSkillCheckPopUp::SetSKill(CharacterSkillData skill) {
    if (UserManager* user = UserManager::Instance.get()) user->AddSkill(skill.id);
    if (PopupManager* popups = PopupManager::Instance.get()) popups->ShowUnlockCharacterSkill(skill);
    gameObject()->SetActive(false);
}
