// The notice of progress that cannot be saved, shown through the popup manager's alert.
#include "game/ui/SaveProblemNotice.h"

#include "engine/loc/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIPopupAlert.h"

void SaveProblemNotice::Update() {
    const engine::PrefsStore& store = engine::PlayerPrefs::Current();
    if (store.problem().empty() || store.problemCount() == told_) return;
    PopupManager* popups = PopupManager::Instance;
    if (!popups || !popups->popupRoot) return;
    PopupAlertSetting alert;
    alert.message = engine::Localization::GetTranslation(kMessageTerm);
    alert.disableNo = true;  // a notice: one button to close it
    if (popups->ShowAlert(std::move(alert))) told_ = store.problemCount();
}
