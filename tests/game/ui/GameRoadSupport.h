// The real game for UI tests: the intro road to the hub and on to a robot's assembly, taps on
// named objects, the settings button of whichever scene is active, and the parental gate passed
// the way an adult passes it (reading the numbers it asks for).
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "game/data/UserManager.h"
#include "game/flow/IntroTestSupport.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIButton.h"

namespace roadtest {

class GameRoadTest : public introtest::ServicesGameTest {
protected:
    // No ad fills, so no scene-change ad covers the screen on the way.
    void SetUp() override {
        servicesConfig.adsOutcome = engine::AdsOutcome::NoFill;
        ServicesGameTest::SetUp();
    }
    void EnterHub() {
        LoadScene("IntroScene");
        ASSERT_TRUE(TapObject("IntroCanvas/StartButton"));
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "SelectScene" && !LoadingShown(); }, 600))
            << ::testing::PrintToString(log);
        StepSeconds(1.0f);
    }
    // From the hub: the centred robot (page 0, robot 1) starts its assembly.
    void EnterAssembly() {
        EnterHub();
        ASSERT_TRUE(TapObject("SelectCanvas/LineUp/Viewport/Content/Cell_1/Button"));
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "CharacterAssemblyScene" && !LoadingShown(); }, 600));
        StepSeconds(1.0f);
    }
    // From the hub: robot 2's stage (owned for the purpose), opened from the collections view's
    // "Play now" (the robot already chosen in the hub only closes the view).
    void EnterPlay() {
        EnterHub();
        UserManager::Instance->AddCharacter(2);
        ASSERT_TRUE(TapObject("SelectCanvas/SafeArea/CollectionButton"));
        ASSERT_TRUE(TapObject("CollectionCanvas/CollectionView/RobotArea/Viewport/P_Cell/Robot_2"));
        ASSERT_TRUE(TapObject("PopupCanvas/PopupRoot/P_PopupMoveCharacter/Root/Window/Play"));
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "PlayModeScene" && !LoadingShown(); }, 600));
        StepSeconds(1.5f);
    }

    // The active button whose click opens the settings (the main canvas's settings button).
    static UIButton* SettingButton() {
        for (UIButton* button : AllActive<UIButton>())
            for (const auto& call : button->onClick.persistentCalls)
                if (call.method == "ClickSetting") return button;
        return nullptr;
    }
    bool TapButton(engine::Component* button) {
        if (!button) return false;
        ui->ForceUpdateCanvases();
        Tap(engine::Vector2(engine::RectTransform::Of(button->gameObject())->worldBounds().center));
        return true;
    }
    // The open popup made from `asset`, or nullptr.
    static UIPopupBehaviour* OpenPopup(const std::string& asset) {
        for (const auto& popup : PopupManager::Instance->allPools)
            if (popup != nullptr && popup->gameObject()->name == asset && !popup->InPool()) return popup.get();
        return nullptr;
    }
    static std::string PopupPath(const std::string& asset) { return "PopupCanvas/PopupRoot/" + asset; }
    static ParentalGate* OpenGate() {
        for (ParentalGate* gate : AllActive<ParentalGate>())
            if (gate->IsOpen()) return gate;
        return nullptr;
    }
    bool TapKey(int digit) {
        return TapObject(PopupPath(ParentalGate::kAssetName) + "/Root/Window/Keypad/Key" + std::to_string(digit));
    }
    // Taps the asked numbers; false when no gate is open.
    bool PassGate() {
        ParentalGate* gate = OpenGate();
        if (!gate) return false;
        std::vector<int> answer = gate->answer();
        for (int digit : answer) TapKey(digit);
        return OpenGate() == nullptr;
    }
    template <class T>
    static std::vector<T*> AllActive() {
        std::vector<T*> found;
        for (engine::GameObject* root : engine::detail::AllRootObjects())
            for (T* c : root->GetComponentsInChildren<T>()) found.push_back(c);
        return found;
    }
};

}  // namespace roadtest
