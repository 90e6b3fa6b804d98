// The advertisement offer popup: a message, a large "watch" button that starts the rewarded
// advertisement (yesEvent) and a close button (noEvent, usually left empty).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/flow/UiWidgets.h"

class UIPopupBehaviour;

struct PopupAdSetting {
    std::string message;
    std::function<void()> noEvent;
    std::function<void()> yesEvent;
};

class UIPopupAd : public engine::Behaviour {
public:
    engine::Ref<UIPopupBehaviour> popupBehaviour;
    engine::Ref<widgets::Text> messageText;

    void SetPopupAdSetting(PopupAdSetting setting) { popupAdSetting = std::move(setting); }
    const PopupAdSetting& popupSetting() const { return popupAdSetting; }

    void Init() { SetUI(); }
    void SetUI() { SetMessage(popupAdSetting.message); }
    void SetMessage(const std::string& message);
    void ClickNo();
    void ClickYes();

    void Fields(engine::FieldVisitor& v) override;
    void CheckSettings(std::vector<std::string>& problems) const override;
    static void Methods(engine::MethodTable& t);

private:
    PopupAdSetting popupAdSetting;
};
