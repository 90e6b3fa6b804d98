// The advertisement offer's message and callbacks.
#include "game/ui/UIPopupAd.h"

#include "game/ui/UIPopupBehaviour.h"

// Writes the stored record's message into the text and runs its yes or no callback on a click, so
// SetPopupAdSetting has to come before Init.
void UIPopupAd::Fields(engine::FieldVisitor& v) {
    MARVASK_FIELD(v, popupBehaviour);
    MARVASK_FIELD(v, messageText);
}

void UIPopupAd::CheckSettings(std::vector<std::string>& problems) const {
    Behaviour::CheckSettings(problems);
    engine::RequireReference(problems, "popupBehaviour", popupBehaviour);
    engine::RequireReference(problems, "messageText", messageText);
}

void UIPopupAd::Methods(engine::MethodTable& t) {
    t.Add("Init", &UIPopupAd::Init);
    t.Add("SetUI", &UIPopupAd::SetUI);
    t.Add("ClickNo", &UIPopupAd::ClickNo);
    t.Add("ClickYes", &UIPopupAd::ClickYes);
}

void UIPopupAd::SetMessage(const std::string& message) {
    if (messageText) messageText->text = message;
}

void UIPopupAd::ClickNo() {
    // The callback runs from a copy because it may call SetPopupAdSetting, which would replace the
    // function while it is still running; an empty one is skipped.
    std::function<void()> noEvent = popupAdSetting.noEvent;
    if (noEvent) noEvent();
}

void UIPopupAd::ClickYes() {
    std::function<void()> yesEvent = popupAdSetting.yesEvent;
    if (yesEvent) yesEvent();
}
