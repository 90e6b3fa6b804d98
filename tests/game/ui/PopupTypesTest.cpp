// Every popup type has its asset in the popup settings, and each one opens in the scene that opens
// it and closes again from its own close control.
#include <functional>

#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/flow/IntroTestSupport.h"
#include "game/ui/GameRoadSupport.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopupAd.h"
#include "game/ui/UIPopupAlert.h"

namespace {

bool Reserved(int value) { return value == 2 || value == 3 || value == 11 || value == 23; }

class PopupTypesTest : public roadtest::GameRoadTest {
protected:
    void TearDown() override {
        GameRoadTest::TearDown();
        Statics::CharacterId = 0;
    }
    // The popup's own close control: a button that hides it.
    static engine::UI::Button* CloseControl(UIPopupBehaviour* popup) {
        for (engine::UI::Button* button : popup->GetComponentsInChildren<engine::UI::Button>())
            for (const auto& call : button->onClick.persistentCalls)
                if (call.target.get() == popup && call.method == "Hide") return button;
        return nullptr;
    }
};

TEST_F(PopupTypesTest, EveryTypeOpensInItsSceneAndClosesFromItsOwnControl) {
    Statics::CharacterId = 1;
    EnterHub();
    DataManager* data = DataManager::Instance;
    PopupManager* popups = PopupManager::Instance;
    const CharacterData robot = data->GetCharacterDataById(1);
    const CharacterPieceData piece = data->GetAllPieceDataById(robot.id, robot.modeNum).front();
    const CharacterSkillData skill = data->GetSkillNameById(robot.id, robot.modeNum).front();
    const ObstacleData obstacle = data->GetObstacleByMapId(robot.mapId).front();
    const ItemData item = data->ItemDatas().front();

    struct Case {
        PopupType type;
        const char* scene;
        std::function<UIPopupBehaviour*()> open;
    };
    const char* hub = "SelectScene";
    const char* assembly = "CharacterAssemblyScene";
    const char* play = "PlayModeScene";
    std::vector<Case> cases = {
        {PopupType::Setting, hub, [&] { return popups->ShowSetting(); }},
        {PopupType::Check, hub, [&] { return popups->ShowCheckBuyCharacter(2); }},
        {PopupType::SelectAssembly, hub, [&] { return popups->ShowSelectAssembly(robot); }},
        {PopupType::GoHome, hub, [&] { return popups->ShowGoHome(); }},
        {PopupType::BuySelectCharacter, hub, [&] { return popups->ShowcharacterBuySelectPopup(2); }},
        {PopupType::UnlockCharacter, hub, [&] { return popups->ShowUnlockCharacter(robot); }},
        {PopupType::Alert, hub, [&] { return popups->ShowAlert({.message = "?"}); }},
        {PopupType::Ad, hub, [&] { return popups->ShowAd({.message = "?"}); }},
        {PopupType::ClearAssembly, assembly, [&] { return popups->ShowClearAssembly(); }},
        {PopupType::AssemblySkip, assembly, [&] { return popups->ShowAssemblySkip(); }},
        {PopupType::BuyParts, assembly, [&] { return popups->ShowCheckBuyAssemblyPart(piece); }},
        {PopupType::UnlockAssemblyPart, assembly, [&] { return popups->ShowUnlockAssemblyPart(piece); }},
        {PopupType::PickUpParts, play, [&] { return popups->ShowPickUpParts(item); }},
        {PopupType::Warning, play,
         [&] { return popups->ShowWarningPopup(data->GetPartsCollectionDataByCharacterId(robot.id)); }},
        {PopupType::BuyMark, play, [&] { return popups->ShowCheckBuyMark(obstacle); }},
        {PopupType::BuySkill, play, [&] { return popups->ShowCheckBuyCharacterSkill(skill); }},
        {PopupType::BuyTransform, play, [&] { return popups->ShowCheckBuyCharacterTransform(robot.id); }},
        {PopupType::UnlockCharacterSkill, play, [&] { return popups->ShowUnlockCharacterSkill(skill); }},
        {PopupType::UnlockCharacterTransform, play, [&] { return popups->ShowUnlockCharacterTransform(robot.id); }},
        {PopupType::UnlockMark, play, [&] { return popups->ShowUnlockMark(obstacle); }},
        {PopupType::ClearPlaymode, play, [&] { return popups->ShowClearPlaymode(); }},
    };
    // Each type is in the settings and has its case here.
    for (int value = 0; value <= 24; ++value) {
        if (Reserved(value)) continue;
        auto type = static_cast<PopupType>(value);
        EXPECT_FALSE(popups->popupSetting.GetData(type).empty()) << PopupTypeName(type) << " has no popup asset";
        EXPECT_EQ(std::count_if(cases.begin(), cases.end(), [&](const Case& c) { return c.type == type; }), 1)
            << PopupTypeName(type);
    }

    std::vector<std::function<void()>> roads = {
        [] {},
        [&] { TapObject("SelectCanvas/LineUp/Viewport/Content/Cell_1/Button"); },
        [&] {
            // The assembly's home road back, then the collections' way straight into the robot's stage.
            engine::SceneManager::LoadScene(Statics::SCENENAME_MAIN);
            ASSERT_TRUE(StepUntil([&] { return ActiveScene() == hub && !LoadingShown(); }, 600));
            Statics::CharacterId = 0;
            TapObject("SelectCanvas/SafeArea/CollectionButton");
            TapObject("CollectionCanvas/CollectionView/RobotArea/Viewport/P_Cell/Robot_1");
            TapObject(PopupPath("P_PopupMoveCharacter") + "/Root/Window/Play");
        }};
    const char* scenes[] = {hub, assembly, play};
    for (int leg = 0; leg < 3; ++leg) {
        roads[static_cast<size_t>(leg)]();
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == scenes[leg] && !LoadingShown(); }, 900)) << scenes[leg];
        StepSeconds(1.0f);
        for (const Case& c : cases) {
            if (std::string(c.scene) != scenes[leg]) continue;
            SCOPED_TRACE(PopupTypeName(c.type));
            UIManager::CloseAllPopup();
            UIPopupBehaviour* popup = c.open();
            ASSERT_NE(popup, nullptr);
            EXPECT_FALSE(popup->InPool());
            EXPECT_TRUE(popup->root->activeInHierarchy());
            engine::UI::Button* close = CloseControl(popup);
            ASSERT_NE(close, nullptr);
            close->Press();
            EXPECT_TRUE(popup->InPool());
            EXPECT_FALSE(popup->root->activeSelf());
        }
        UIManager::CloseAllPopup();
    }
}

}  // namespace
