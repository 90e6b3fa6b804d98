// The alert popup: a message with up to two large buttons (no / yes), each with its caption and
// callback. PopupAlertSetting is what callers fill; every field left out keeps its default.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/flow/UiWidgets.h"

struct PopupAlertSetting {
    std::string message;
    bool disableNo = false;
    std::string no;  // caption of the no-button ("Cancel" when empty)
    std::function<void()> noEvent;
    bool disableYes = false;
    std::string yes;  // caption of the yes-button ("Ok" when empty)
    std::function<void()> yesEvent;
    bool isRelease = false;  // release the chosen robot's loaded assets when yes is pressed
};

class UIPopupAlert : public engine::Behaviour {
public:
    engine::Ref<widgets::Text> messageText;
    engine::Ref<engine::GameObject> noPanel;
    engine::Ref<widgets::Text> noText;
    engine::Ref<engine::GameObject> yesPanel;
    engine::Ref<widgets::Text> yesText;

    void SetPopupAlertSetting(PopupAlertSetting setting) { popupAlertSetting = std::move(setting); }
    const PopupAlertSetting& popupSetting() const { return popupAlertSetting; }

    void Init() { SetUI(); }
    void SetUI();
    void SetMessage(const std::string& message);
    void SetButton(bool disableNo, const std::string& no, bool disableYes, const std::string& yes);
    void ClickNo();
    void ClickYes();

    void Fields(engine::FieldVisitor& v) override;
    void CheckSettings(std::vector<std::string>& problems) const override;
    static void Methods(engine::MethodTable& t);

private:
    PopupAlertSetting popupAlertSetting;
};
