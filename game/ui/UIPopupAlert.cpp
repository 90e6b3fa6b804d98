// The alert popup's message, buttons and callbacks.
#include "game/ui/UIPopupAlert.h"

#include "game/flow/AddressablesSelectLoadData.h"

// Turns the stored PopupAlertSetting into what the alert shows and does. SetPopupAlertSetting has
// to come before Init, which writes the message and the buttons from the record. The clicks read
// the same record later, so a record replaced in between changes what they run.
void UIPopupAlert::Fields(engine::FieldVisitor& v) {
    MARVASK_FIELD(v, messageText);
    MARVASK_FIELD(v, noPanel);
    MARVASK_FIELD(v, noText);
    MARVASK_FIELD(v, yesPanel);
    MARVASK_FIELD(v, yesText);
}

void UIPopupAlert::CheckSettings(std::vector<std::string>& problems) const {
    Behaviour::CheckSettings(problems);
    engine::RequireReference(problems, "messageText", messageText);
    engine::RequireReference(problems, "noPanel", noPanel);
    // The two captions are not reported as problems, since SetButton skips a text that is not set.
    engine::RequireReference(problems, "yesPanel", yesPanel);
}

void UIPopupAlert::Methods(engine::MethodTable& t) {
    t.Add("Init", &UIPopupAlert::Init);
    t.Add("SetUI", &UIPopupAlert::SetUI);
    t.Add("ClickNo", &UIPopupAlert::ClickNo);
    t.Add("ClickYes", &UIPopupAlert::ClickYes);
}

void UIPopupAlert::SetUI() {
    const PopupAlertSetting& s = popupAlertSetting;
    SetMessage(s.message);
    SetButton(s.disableNo, s.no, s.disableYes, s.yes);
}

void UIPopupAlert::SetMessage(const std::string& message) {
    if (messageText) messageText->text = message;
}

void UIPopupAlert::SetButton(bool disableNo, const std::string& no, bool disableYes, const std::string& yes) {
    // The record stores "disable" flags, so they are inverted here: disableNo = true gives
    // SetActive(false) and leaves only the yes-button.
    if (noPanel) noPanel->SetActive(!disableNo);
    if (noText) noText->text = no;
    if (yesPanel) yesPanel->SetActive(!disableYes);
    if (yesText) yesText->text = yes;
}

void UIPopupAlert::ClickNo() {
    // Copied for the same reason as in ClickYes.
    std::function<void()> noEvent = popupAlertSetting.noEvent;
    if (noEvent) noEvent();
}

void UIPopupAlert::ClickYes() {
    if (popupAlertSetting.isRelease) {
        // The chosen robot's group goes before the confirmed action (going home or skipping).
        if (AddressablesSelectLoadData* loader = AddressablesSelectLoadData::Instance) {
            if (loader->assetLabelReferenceHandle) loader->assetLabelReferenceHandle->Release();
            // Cleared after the release so that a later yes does not release the same handle
            // again.
            loader->assetLabelReferenceHandle = nullptr;
            loader->loadAssets = {};
        }
    }
    // A copy: the callback may open another alert that replaces this record.
    std::function<void()> yesEvent = popupAlertSetting.yesEvent;
    if (yesEvent) yesEvent();
}
