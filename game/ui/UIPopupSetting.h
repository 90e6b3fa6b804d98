// The settings popup: the sound switch, the voice switch (the spoken lines), the assist mode
// switch (taps instead of drags), the screen's smoothing switch, the language choice, the
// store-rating link, the account controls (sign in, save progress to the cloud) and the way back
// to the start screen. Everything that leaves the child's area asks the parental gate first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

class UIPopupSetting : public engine::Behaviour {
public:
    engine::Ref<engine::UI::Toggle> toggle;  // on = sound plays
    engine::Ref<engine::UI::Toggle> qualityToggle;  // on = the screen is drawn smoothed (multisampled)
    engine::Ref<engine::UI::Toggle> voiceToggle;   // on = the spoken lines are said
    engine::Ref<engine::UI::Toggle> assistToggle;  // on = the assist mode
    // One toggle per language, each named as the localization names its language.
    engine::Ref<engine::UI::ToggleGroup> languageToggleGroup;
    std::vector<engine::Ref<engine::UI::Toggle>> languages;  // filled from the group at every init
    engine::Ref<engine::GameObject> rootLoading;  // busy while a social operation runs
    engine::Ref<engine::GameObject> rootGPGS;
    engine::Ref<engine::GameObject> rootGameCenter;
    engine::Ref<engine::UI::Button> btnGPGSLogin;
    engine::Ref<engine::UI::Button> btnGPGSLoadCloud;
    engine::Ref<engine::UI::Button> btnGPGSSaveCloud;
    engine::Ref<engine::UI::Button> btnGCLogin;
    engine::Ref<engine::UI::Button> btnGCLoadCloud;
    engine::Ref<engine::UI::Button> btnGCSaveCloud;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);
    void Awake() override;

    // Bound to the popup's init event (every show): sound, account buttons, language.
    void Init();
    // The account group follows the login state: sign in when signed out, save when signed in.
    void CreateCloud();
    void VolumeSetting(bool isOn);
    void QualitySetting(bool isOn);
    void VoiceSetting(bool isOn);
    void AssistSetting(bool isOn);
    // Saves the i-th language of the localization and shows every text in it at once.
    void Language(int i);
    void LanguageSet();
    void CheckLanguage() {}
    void ClickRating();
    void SocialLogin();
    void LoadCloud();
    void SaveCloud();
    void MoveIntro();

private:
    void AskBehindGate(const std::string& term, std::function<void(UIPopupSetting&)> yes);
    engine::UI::Toggle* LanguageToggle(const std::string& name) const;
    void ShowLoading(bool shown);
    void ShowResult(bool success, bool withNo);
};
