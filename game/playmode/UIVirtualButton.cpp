// UIVirtualButton: icons and lock, clicks, and the skill and transform unlock offers.
#include "game/playmode/UIVirtualButton.h"

#include "game/playmode/UICanvasPlayerInputs.h"

void UIVirtualButton::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, actionId);
    MARVASK_FIELD(v, lockImage);
    MARVASK_FIELD(v, uiCanvasPlayerInputs);
    MARVASK_FIELD(v, characterSkillData);
    MARVASK_FIELD(v, image);
    MARVASK_FIELD(v, button);
}
void UIVirtualButton::Init() {}
void UIVirtualButton::ClickSkill() {}
void UIVirtualButton::ClickTransform() {}
void UIVirtualButton::CheckBuySkill() {}
void UIVirtualButton::GetSkill() {}
void UIVirtualButton::CheckBuyTransform() {}
void UIVirtualButton::GetTransform() {}
void UIVirtualButton::OutputButtonStateValue(bool) {}
void UIVirtualButton::OutputButtonClickEvent() {}
