// The real game for UI tests: the intro road to the hub and on to a robot's assembly, taps on
// named objects, the settings button of whichever scene is active, and the parental gate passed
// the way an adult passes it (reading the numbers it asks for), and one way to open each popup type
// in the scene that opens it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loc/Localization.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/flow/IntroTestSupport.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopupAd.h"
#include "game/ui/UIPopupAlert.h"

namespace roadtest {

struct PopupCase {
    PopupType type;
    std::string scene;
    std::function<UIPopupBehaviour*()> open;
};

class GameRoadTest : public introtest::ServicesGameTest {
protected:
    // No ad fills, so no scene-change ad covers the screen on the way.
    void SetUp() override {
        servicesConfig.adsOutcome = engine::AdsOutcome::NoFill;
        ServicesGameTest::SetUp();
    }
    void TearDown() override {
        ServicesGameTest::TearDown();
        Statics::CharacterId = 0;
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

    // One way to open each popup type, for robot 1, with the scene it opens in (the tables must be
    // read: call from the hub).
    static std::vector<PopupCase> EveryPopupType() {
        DataManager* data = DataManager::Instance;
        PopupManager* popups = PopupManager::Instance;
        const CharacterData robot = data->GetCharacterDataById(1);
        const CharacterPieceData piece = data->GetAllPieceDataById(robot.id, robot.modeNum).front();
        const CharacterSkillData skill = data->GetSkillNameById(robot.id, robot.modeNum).front();
        const ObstacleData obstacle = data->GetObstacleByMapId(robot.mapId).front();
        const ItemData item = data->ItemDatas().front();
        const std::vector<CharacterPartsCollectionData> parts = data->GetPartsCollectionDataByCharacterId(robot.id);
        const char* hub = "SelectScene";
        const char* assembly = "CharacterAssemblyScene";
        const char* play = "PlayModeScene";
        return {
            {PopupType::Setting, hub, [=] { return popups->ShowSetting(); }},
            {PopupType::Check, hub, [=] { return popups->ShowCheckBuyCharacter(2); }},
            {PopupType::SelectAssembly, hub, [=] { return popups->ShowSelectAssembly(robot); }},
            {PopupType::GoHome, hub, [=] { return popups->ShowGoHome(); }},
            {PopupType::BuySelectCharacter, hub, [=] { return popups->ShowcharacterBuySelectPopup(2); }},
            {PopupType::UnlockCharacter, hub, [=] { return popups->ShowUnlockCharacter(robot); }},
            {PopupType::Alert, hub,
             [=] { return popups->ShowAlert({.message = engine::Localization::GetTranslation("GoHome")}); }},
            {PopupType::Ad, hub, [=] { return popups->ShowAd({.message = engine::Localization::GetTranslation("GetMark")}); }},
            {PopupType::ClearAssembly, assembly, [=] { return popups->ShowClearAssembly(); }},
            {PopupType::AssemblySkip, assembly, [=] { return popups->ShowAssemblySkip(); }},
            {PopupType::BuyParts, assembly, [=] { return popups->ShowCheckBuyAssemblyPart(piece); }},
            {PopupType::UnlockAssemblyPart, assembly, [=] { return popups->ShowUnlockAssemblyPart(piece); }},
            {PopupType::PickUpParts, play, [=] { return popups->ShowPickUpParts(item); }},
            {PopupType::Warning, play, [=] { return popups->ShowWarningPopup(parts); }},
            {PopupType::BuyMark, play, [=] { return popups->ShowCheckBuyMark(obstacle); }},
            {PopupType::BuySkill, play, [=] { return popups->ShowCheckBuyCharacterSkill(skill); }},
            {PopupType::BuyTransform, play, [=] { return popups->ShowCheckBuyCharacterTransform(robot.id); }},
            {PopupType::UnlockCharacterSkill, play, [=] { return popups->ShowUnlockCharacterSkill(skill); }},
            {PopupType::UnlockCharacterTransform, play, [=] { return popups->ShowUnlockCharacterTransform(robot.id); }},
            {PopupType::UnlockMark, play, [=] { return popups->ShowUnlockMark(obstacle); }},
            {PopupType::ClearPlaymode, play, [=] { return popups->ShowClearPlaymode(); }},
        };
    }
    // From the hub, for robot 1: each case in its scene (hub, then the assembly, then the stage by
    // way of the collections' "Play now"), with every popup closed before it.
    void ForEveryPopupType(const std::vector<PopupCase>& cases, const std::function<void(const PopupCase&)>& each) {
        const char* scenes[] = {"SelectScene", "CharacterAssemblyScene", "PlayModeScene"};
        for (int leg = 0; leg < 3; ++leg) {
            if (leg == 1) TapObject("SelectCanvas/LineUp/Viewport/Content/Cell_1/Button");
            if (leg == 2) {
                // The assembly's home road back, then the collections' way straight into the robot's stage.
                engine::SceneManager::LoadScene(Statics::SCENENAME_MAIN);
                ASSERT_TRUE(StepUntil([&] { return ActiveScene() == scenes[0] && !LoadingShown(); }, 600));
                Statics::CharacterId = 0;
                TapObject("SelectCanvas/SafeArea/CollectionButton");
                TapObject("CollectionCanvas/CollectionView/RobotArea/Viewport/P_Cell/Robot_1");
                TapObject(PopupPath("P_PopupMoveCharacter") + "/Root/Window/Play");
            }
            ASSERT_TRUE(StepUntil([&] { return ActiveScene() == scenes[leg] && !LoadingShown(); }, 900)) << scenes[leg];
            StepSeconds(1.0f);
            for (const PopupCase& c : cases) {
                if (c.scene != scenes[leg]) continue;
                SCOPED_TRACE(PopupTypeName(c.type));
                UIManager::CloseAllPopup();
                each(c);
            }
            UIManager::CloseAllPopup();
        }
    }
    // The popup's own close control: a button that hides it.
    static engine::UI::Button* CloseControl(UIPopupBehaviour* popup) {
        for (engine::UI::Button* button : popup->GetComponentsInChildren<engine::UI::Button>())
            for (const auto& call : button->onClick.persistentCalls)
                if (call.target.get() == popup && call.method == "Hide") return button;
        return nullptr;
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
