// The settings popup's controls.
#include "game/ui/UIPopupSetting.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/loc/Localization.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/flow/PellixManager.h"
#include "game/flow/SceneChangeManager.h"
#include "game/services/SocialManager.h"
#include "game/sound/SoundManager.h"
#include "game/sound/VoicePlayer.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenQuality.h"
#include "game/ui/UIPopupAlert.h"

using Pellix::Social::SocialManager;
using Pellix::Social::SocialType;

// Connects the settings controls to the managers that hold the actual state. Init() reads that
// state into the switches, then rebuilds the account buttons and the language list; the switch
// handlers write changes back at once. Signing in, cloud saves and loads, rating and the way to
// the start screen pass through ParentalGate first. Their answers may come after the popup is
// gone, so callbacks that use the popup hold a Ref and test it before touching it.
void UIPopupSetting::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, toggle);
    MARVASK_FIELD(v, qualityToggle);
    MARVASK_FIELD(v, voiceToggle);
    MARVASK_FIELD(v, assistToggle);
    MARVASK_FIELD(v, languageToggleGroup);
    MARVASK_FIELD(v, rootLoading);
    MARVASK_FIELD(v, rootGPGS);
    MARVASK_FIELD(v, rootGameCenter);
    MARVASK_FIELD(v, btnGPGSLogin);
    MARVASK_FIELD(v, btnGPGSLoadCloud);
    MARVASK_FIELD(v, btnGPGSSaveCloud);
    MARVASK_FIELD(v, btnGCLogin);
    MARVASK_FIELD(v, btnGCLoadCloud);
    MARVASK_FIELD(v, btnGCSaveCloud);
}

void UIPopupSetting::Methods(engine::MethodTable& t) {
    t.Add("Init", &UIPopupSetting::Init);
    t.Add("CreateCloud", &UIPopupSetting::CreateCloud);
    t.Add("VolumeSetting", &UIPopupSetting::VolumeSetting);
    t.Add("QualitySetting", &UIPopupSetting::QualitySetting);
    t.Add("VoiceSetting", &UIPopupSetting::VoiceSetting);
    t.Add("AssistSetting", &UIPopupSetting::AssistSetting);
    t.Add("Language", &UIPopupSetting::Language);
    t.Add("LanguageSet", &UIPopupSetting::LanguageSet);
    t.Add("CheckLanguage", &UIPopupSetting::CheckLanguage);
    t.Add("ClickRating", &UIPopupSetting::ClickRating);
    t.Add("SocialLogin", &UIPopupSetting::SocialLogin);
    t.Add("LoadCloud", &UIPopupSetting::LoadCloud);
    t.Add("SaveCloud", &UIPopupSetting::SaveCloud);
    t.Add("MoveIntro", &UIPopupSetting::MoveIntro);
}

// Hides the busy display before the first Init() has run.
void UIPopupSetting::Awake() {
    ShowLoading(false);
}

void UIPopupSetting::Init() {
    UserManager* user = UserManager::Instance;
    // The switches are set without notifying, so showing the state does not call the handlers that
    // save it. The switch means "sound on", the reverse of IsMute(); without a user manager it
    // shows on.
    if (toggle) toggle->SetIsOnWithoutNotify(!(user && user->IsMute()));
    if (qualityToggle) qualityToggle->SetIsOnWithoutNotify(ScreenQuality::IsSmooth());
    VoicePlayer* voice = VoicePlayer::Instance;
    // The voice player's state comes first, then the user's saved one, and with neither the switch
    // shows on. VoiceSetting() writes in the same order.
    if (voiceToggle) voiceToggle->SetIsOnWithoutNotify(voice ? voice->IsVoiceOn() : !user || user->IsVoiceOn());
    // Unlike sound and voice, assist mode shows off when there is no user manager.
    if (assistToggle) assistToggle->SetIsOnWithoutNotify(user && user->IsAssistMode());
    // A reopened popup shows the controls again, even if an earlier operation never answered.
    ShowLoading(false);
    CreateCloud();
    LanguageSet();
}

void UIPopupSetting::CreateCloud() {
    SocialManager* social = SocialManager::Instance;
    // A missing social manager counts as signed out.
    const bool login = social && social->IsLogin();
    for (engine::GameObject* group : {rootGPGS.get(), rootGameCenter.get()})
        if (group) group->SetActive(false);
    // Everything is switched off first, so a button that is not set again below stays hidden and
    // cannot be pressed whatever the previous state was.
    for (engine::UI::Button* button : {btnGPGSLogin.get(), btnGPGSLoadCloud.get(), btnGPGSSaveCloud.get(),
                                       btnGCLogin.get(), btnGCLoadCloud.get(), btnGCSaveCloud.get()}) {
        if (!button) continue;
        button->interactable = false;
        button->gameObject()->SetActive(false);
    }
    if (rootGPGS) rootGPGS->SetActive(true);
    auto set = [](engine::UI::Button* button, bool interactable, bool shown) {
        if (!button) return;
        button->interactable = interactable;
        button->gameObject()->SetActive(shown);
    };
    set(btnGPGSLogin.get(), !login, !login);
    set(btnGPGSSaveCloud.get(), login, login);
    set(btnGPGSLoadCloud.get(), login, false);
}

void UIPopupSetting::VolumeSetting(bool isOn) {
    // Inverted like the switch in Init(): on passes false, off passes true.
    if (SoundManager* sound = SoundManager::Instance) sound->Master(!isOn);
}

void UIPopupSetting::QualitySetting(bool isOn) {
    ScreenQuality::SetSmooth(isOn);
}

void UIPopupSetting::VoiceSetting(bool isOn) {
    if (VoicePlayer* voice = VoicePlayer::Instance) voice->SetVoiceOn(isOn);
    else if (UserManager* user = UserManager::Instance) user->SaveVoiceOn(isOn);
}

void UIPopupSetting::AssistSetting(bool isOn) {
    if (UserManager* user = UserManager::Instance) user->SaveAssistMode(isOn);
}

void UIPopupSetting::LanguageSet() {
    // Rebuilt from the group on every call, so running Init() again does not pile up entries.
    languages.clear();
    if (!languageToggleGroup) return;
    const std::vector<std::string> names = engine::Localization::GetAllLanguages();
    engine::Ref<UIPopupSetting> self = this;
    for (engine::UI::Toggle* item : languageToggleGroup->gameObject()->GetComponentsInChildren<engine::UI::Toggle>(true)) {
        languages.emplace_back(item);
        // Each toggle chooses its own language when it is switched on.
        auto at = std::find(names.begin(), names.end(), item->gameObject()->name);
        // The object's name has to equal the language name exactly. With the languages {"English",
        // "Korean"}, a toggle named "Korean" gets index 1; an unknown name gets -1, and its
        // listener then does nothing.
        int index = at == names.end() ? -1 : static_cast<int>(at - names.begin());
        // Init() runs repeatedly, and without this each run would add another listener, so one tap
        // would call Language() several times. Listeners added elsewhere are dropped too.
        item->onValueChanged.RemoveAllListeners();
        item->onValueChanged.AddListener([self, index](bool on) {
            // Only switching on counts; a toggle that goes off because another was chosen must not
            // select its own language.
            if (on && index >= 0 && self != nullptr) self->Language(index);
        });
    }
    if (engine::UI::Toggle* current = LanguageToggle(engine::Localization::CurrentLanguage()))
        current->SetIsOnWithoutNotify(true);
}

engine::UI::Toggle* UIPopupSetting::LanguageToggle(const std::string& name) const {
    // Searches only what LanguageSet() collected, so before that, or for a language without a
    // toggle, the result is null and callers skip the step.
    for (const auto& item : languages)
        if (item != nullptr && item->gameObject()->name == name) return item.get();
    return nullptr;
}

void UIPopupSetting::Language(int i) {
    const std::vector<std::string> names = engine::Localization::GetAllLanguages();
    // The list is read anew here, so an index kept by a listener is checked against its present
    // size.
    if (i < 0 || i >= static_cast<int>(names.size())) return;
    UserManager* user = UserManager::Instance;
    std::string saved = user ? user->IsSetLanguage() : engine::Localization::CurrentLanguage();
    // The old toggle is released before the new one is locked. If the same language is chosen
    // again, both are one toggle, and this order leaves it locked.
    if (engine::UI::Toggle* before = LanguageToggle(saved)) before->interactable = true;
    if (user) {
        user->SaveLanguage(names[static_cast<size_t>(i)]);
        // Read back from the user manager, so the toggle and the text follow what it reports as
        // saved rather than what was asked for.
        saved = user->IsSetLanguage();
    } else {
        saved = names[static_cast<size_t>(i)];
    }
    // The chosen language cannot be chosen again.
    if (engine::UI::Toggle* now = LanguageToggle(saved)) {
        now->interactable = false;
        now->SetIsOnWithoutNotify(true);
    }
    // Every localized text on screen translates itself in this call, so the next frame drawn is
    // wholly in the new language; the same language is applied again.
    if (saved == engine::Localization::CurrentLanguage())
        engine::Localization::OnLocalizeEvent.Invoke();
    else
        engine::Localization::SetCurrentLanguage(saved);
}

void UIPopupSetting::ClickRating() {
    ParentalGate::Ask([] {
        // Nothing here uses the popup, so no Ref to it is needed.
        if (auto* pellix = Pellix::Manager::PellixManager::Instance.get()) pellix->OpenStore();
    });
}

void UIPopupSetting::ShowLoading(bool shown) {
    if (rootLoading) rootLoading->SetActive(shown);
}

// The result of a social operation: "Complete" or "Fail", with or without the no-button.
void UIPopupSetting::ShowResult(bool success, bool withNo) {
    PopupManager* popups = PopupManager::Instance;
    if (!popups) return;
    // The record carries no callbacks and isRelease stays false, so pressing a button on this
    // alert runs no further action and releases no assets.
    PopupAlertSetting setting;
    setting.message = engine::Localization::GetTranslation(success ? "Complete" : "Fail");
    setting.disableNo = !withNo;
    popups->ShowAlert(std::move(setting));
}

void UIPopupSetting::SocialLogin() {
    engine::Ref<UIPopupSetting> self = this;
    ParentalGate::Ask([self] {
        UIPopupSetting* popup = self.get();
        if (!popup) return;
        popup->ShowLoading(true);
        // Shared by the real answer and the missing-manager case below, which reports "Fail" at
        // once. Init() comes first so that the account buttons already match the new login state
        // when the result appears.
        auto answered = [self](bool success) {
            UIPopupSetting* p = self.get();
            if (!p) return;
            p->Init();
            p->ShowResult(success, false);
            p->ShowLoading(false);
        };
        if (SocialManager* social = SocialManager::Instance)
            social->Login(SocialType::GPGS, answered);
        else
            answered(false);
    });
}

// Behind the parental gate, the alert asking `term`; its yes runs `yes` on this popup if it is still there.
void UIPopupSetting::AskBehindGate(const std::string& term, std::function<void(UIPopupSetting&)> yes) {
    engine::Ref<UIPopupSetting> self = this;
    // The term and the action are captured by value, because the caller's string and function may
    // be gone by the time the gate answers.
    ParentalGate::Ask([self, term, yes = std::move(yes)] {
        PopupManager* popups = PopupManager::Instance;
        if (!popups || self == nullptr) return;
        PopupAlertSetting ask;
        // Translated when the alert opens, so the question uses the language current at that
        // moment.
        ask.message = engine::Localization::GetTranslation(term);
        ask.yesEvent = [self, yes] {
            // Checked a second time, since the popup may disappear while the alert waits for its
            // yes.
            if (UIPopupSetting* popup = self.get()) yes(*popup);
        };
        popups->ShowAlert(std::move(ask));
    });
}

void UIPopupSetting::SaveCloud() {
    AskBehindGate("SaveCloudMsg", [](UIPopupSetting& popup) {
        SocialManager* social = SocialManager::Instance;
        UserManager* user = UserManager::Instance;
        // Tested before the busy display goes up, so this early return has nothing to take down.
        if (!social || !user) {
            popup.ShowResult(false, true);
            return;
        }
        popup.ShowLoading(true);
        engine::Ref<UIPopupSetting> self = &popup;
        // GetCloudData() is called only after the yes, so the upload holds the progress of that
        // moment and not of the button press.
        social->SaveCloud(Statics::USER_CLOUD_FILE_NAME, user->GetCloudData(), [self](bool success) {
            if (UIPopupSetting* p = self.get()) {
                p->ShowResult(success, true);
                p->ShowLoading(false);
            }
        });
    });
}

void UIPopupSetting::LoadCloud() {
    AskBehindGate("LoadCloudMsg", [](UIPopupSetting& popup) {
        SocialManager* social = SocialManager::Instance;
        if (!social) {
            popup.ShowResult(false, false);
            return;
        }
        popup.ShowLoading(true);
        engine::Ref<UIPopupSetting> self = &popup;
        social->LoadCloud(Statics::USER_CLOUD_FILE_NAME, [self](bool success, std::string text) {
            UIPopupSetting* p = self.get();
            if (!p) return;
            UserManager* user = UserManager::Instance;
            // A record that cannot be read changes nothing and fails like a missing one.
            CloudDataResult applied;
            // The download is applied only when the call succeeded, the text is not empty and a
            // user manager exists; otherwise SetCloudData() is not called and the user's data
            // stays as it was.
            if (success && !text.empty() && user) applied = user->SetCloudData(text);
            if (!applied) {
                // Logged only when there is a reason to give, which a failed or empty download
                // does not supply.
                if (!applied.error.empty()) engine::Debug::LogError("Settings: cloud save refused: " + applied.error);
                p->ShowResult(false, false);
                p->ShowLoading(false);
                return;
            }
            // Success opens no alert; it leads to the start screen instead.
            if (SceneChangeManager* changer = SceneChangeManager::Instance) changer->IntroSceneButton();
        });
    });
}

void UIPopupSetting::MoveIntro() {
    // Like ClickRating(), this captures nothing, so it works even if the popup is gone when the
    // gate answers.
    ParentalGate::Ask([] {
        if (SceneChangeManager* changer = SceneChangeManager::Instance)
            changer->IntroSceneButton();
        else
            engine::Debug::LogError("Settings: no SceneChangeManager to go to the start screen");
    });
}
