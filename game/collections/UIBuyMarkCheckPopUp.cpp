// The mark confirmation.
#include "game/collections/UIBuyMarkCheckPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/loc/Localization.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIPopupAlert.h"

// Leads to the mark notice by two routes that both end in AddMark: the confirm button that Init
// binds, and the yes of the alert that ClickMark opens. AddMark passes the obstacle on to the
// popup manager and switches this object off.
void UIBuyMarkCheckPopUp::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, infoText);
    MARVASK_FIELD(v, conformButton);
}

void UIBuyMarkCheckPopUp::Init(ObstacleData obstacle) {
    if (infoText) infoText->SetTerm("GetMark");
    if (!conformButton) return;
    // Leaves one listener however often Init runs, so a press cannot open the notice of an earlier
    // mark.
    conformButton->onClick.RemoveAllListeners();
    engine::Ref<UIBuyMarkCheckPopUp> self = this;
    conformButton->onClick.AddListener([self, obstacle] {
        if (UIBuyMarkCheckPopUp* popup = self.get()) popup->AddMark(obstacle);
    });
}

void UIBuyMarkCheckPopUp::ClickMark(const ObstacleData& obstacle) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->SFXPlay(SfxType::ClickButton);
    PopupManager* popups = PopupManager::Instance.get();
    if (!popups) return;
    PopupAlertSetting setting;
    setting.message = engine::Localization::GetTranslation("GetMark");
    engine::Ref<UIBuyMarkCheckPopUp> self = this;
    // The obstacle is copied into the closure, because the caller's reference may be gone by the
    // time yes is pressed.
    setting.yesEvent = [self, obstacle] {
        if (UIBuyMarkCheckPopUp* popup = self.get()) popup->AddMark(obstacle);
    };
    popups->ShowAlert(setting);
}

void UIBuyMarkCheckPopUp::AddMark(const ObstacleData& obstacle) {
    if (PopupManager* popups = PopupManager::Instance.get()) popups->ShowUnlockMark(obstacle);
    gameObject()->SetActive(false);
}
