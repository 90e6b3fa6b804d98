// The mark notice: heading, skill icon, and the mark used on closing.
#include "game/collections/UIPopupUnlockMark.h"

#include "engine/core/GameObject.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/flow/AddressableManager.h"
#include "game/rewards/MarkController.h"

// Shows the icon of the skill that belongs to an obstacle and remembers the obstacle's id for
// later. Init must find the popup before SetAction can hang the callback on it. When the callback
// runs, AddAction looks the mark up afresh by id in MarkController, so no reference to a mark is
// kept while the notice is open.
void UIPopupUnlockMark::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, congratulateText);
    MARVASK_FIELD(v, icon);
    MARVASK_FIELD(v, conformButton);
    MARVASK_FIELD(v, uipopupBehaviour);
    MARVASK_FIELD(v, id);
}

void UIPopupUnlockMark::Init(ObstacleData obstacle) {
    uipopupBehaviour = GetComponent<UIPopupBehaviour>();
    SetUI(obstacle);
    SetAction(obstacle);
}

void UIPopupUnlockMark::SetUI(const ObstacleData& obstacle) {
    if (congratulateText) congratulateText->SetTerm("Congratulate");
    CharacterSkillData skill;
    if (DataManager* data = DataManager::Instance.get())
        skill = data->GetSkillDataByActionId(Statics::CharacterId, obstacle.actionId);
    if (!icon) return;
    if (!icon->spriteAtlas)
        if (AddressableManager* assets = AddressableManager::Instance.get())
            icon->spriteAtlas = assets->GetAssetByKey<engine::SpriteAtlas>(iconAtlasName);
    icon->SetIconName(skill.skillSpriteN);
    icon->transform()->SetLocalPosition({0.0f, 20.0f, 0.0f});
}

void UIPopupUnlockMark::SetAction(const ObstacleData& obstacle) {
    // Stored even when there is no popup to carry the callback.
    id = obstacle.id;
    engine::Ref<UIPopupUnlockMark> self = this;
    if (uipopupBehaviour) uipopupBehaviour->action = [self] {
        if (UIPopupUnlockMark* notice = self.get()) notice->AddAction();
    };
}

void UIPopupUnlockMark::AddAction() {
    MarkController* marks = MarkController::Instance.get();
    if (!marks) return;
    // Walks a copy of the list, so a change to the controller's own list during the loop cannot
    // invalidate the iteration.
    for (const auto& mark : std::vector<engine::Ref<Mark>>(marks->marks)) {
        IMarkable* carrier = mark ? mark->Markable() : nullptr;
        if (carrier && carrier->Id() == id) {
            mark->ClickMark();
            return;
        }
    }
}
