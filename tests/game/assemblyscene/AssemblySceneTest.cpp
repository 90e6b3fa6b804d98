// The assembly scene on the shipped content: its links, the skip button's visibility, the loading
// progress text, the held activation of the play scene, one start only, the mode change to the
// same robot's other mode, the skip popup and the main canvas's skip and home alerts.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/loc/Localization.h"
#include "engine/render/Camera.h"
#include "game/assembly/AssemblyController.h"
#include "game/assembly/ChangeAssemblyButton.h"
#include "game/assembly/CheckSkipEnableBehaviour.h"
#include "game/assembly/PublicAni.h"
#include "game/assembly/UISelectAssemblyCheckPopup.h"
#include "game/assembly/UISkipCheckPopUp.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/ContentSetup.h"
#include "game/flow/FlowTestSupport.h"
#include "game/select/CameraController.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UICanvasMainBehaviour.h"
#include "game/ui/UIPopupAlert.h"

namespace {

// Runs the assembly scene the way a player reaches it. SetUp starts from IntroScene, which
// provides the managers, and feeds the tables from the content folder; EnterAssembly then sets the
// chosen robot in Statics, loads its asset group and opens the scene. The loader stays in use
// across scene loads, whereas the controller belongs to one load of the assembly scene and has to
// be fetched again after a reload.
class AssemblySceneTest : public flowtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadScene("IntroScene");
        std::filesystem::path dir = content;
        // The source outlives this function, so it captures its own copy of the folder path. A
        // table without a known file gives nullopt, which keeps it apart from a file that was
        // read. It must be set before Init, which reads the tables.
        DataManager::SetTableSource([dir](std::string_view table) -> std::optional<std::string> {
            std::string file = AssetFileOf(std::string(table));
            if (file.empty()) return std::nullopt;
            return flowtest::ReadText(dir / file);
        });
        ASSERT_TRUE(DataManager::Instance->Init());
        loader = AddressablesSelectLoadData::Instance;
        ASSERT_NE(loader, nullptr);
    }
    // Chooses the robot row `id` as the hub does and opens the assembly scene with its group loaded.
    void EnterAssembly(int id) {
        // Statics and the robot's asset group have to be in place before the scene is loaded,
        // because the scene's objects take the robot from them when they start.
        CharacterData row = DataManager::Instance->GetCharacterDataById(id);
        Statics::CharacterId = row.id;
        Statics::CharacterModeId = row.modeNum;
        Statics::Type = row.type;
        std::vector<AssetLabelReference> labels;
        for (const std::string& label : ChangeAssemblyButton::AssemblyLabels(row)) labels.push_back({label});
        loader->assetLabelReferences = labels;
        bool loaded = false;
        // Subscribed before LoadAssets so that a completion raised during the call itself is not
        // missed. The handler refers to a local flag and is removed again before this function
        // returns.
        auto token = AddressablesSelectLoadData::AssetLoadCompletedEvent.Add([&] { loaded = true; });
        loader->LoadAssets();
        StepUntil([&] { return loaded; });
        AddressablesSelectLoadData::AssetLoadCompletedEvent.Remove(token);
        LoadScene("CharacterAssemblyScene");
        controller = AssemblyController::Instance;
        ASSERT_NE(controller, nullptr);
    }
    static engine::GameObject* Object(const std::string& path) { return engine::GameObject::Find(path); }
    // Null covers both a missing object and an object without a button, so callers can test a path
    // in one step.
    static widgets::Button* ButtonAt(const std::string& path) {
        engine::GameObject* go = Object(path);
        return go ? go->GetComponent<widgets::Button>() : nullptr;
    }
    static widgets::Button* PopupButton(UIPopupBehaviour* popup, const char* path) {
        engine::Transform* t = popup->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<widgets::Button>() : nullptr;
    }
    static bool HasAsset(const std::vector<engine::LoadedAsset>& assets, const std::string& key) {
        return std::any_of(assets.begin(), assets.end(),
                           [&](const engine::LoadedAsset& a) { return a.location.key == key; });
    }

    AddressablesSelectLoadData* loader = nullptr;
    AssemblyController* controller = nullptr;
};

TEST_F(AssemblySceneTest, TheSceneStartsWithItsRigPopupRootAndButtonsLinked) {
    EnterAssembly(1);
    EXPECT_EQ(ActiveScene(), "CharacterAssemblyScene");
    EXPECT_EQ(Statics::PrevSceneName, "CharacterAssemblyScene");
    // The popup manager comes from the earlier scene, so it must have been handed this scene's
    // root; with another root the popups would hang under the wrong object.
    EXPECT_EQ(PopupManager::Instance->popupRoot.get(), controller->popupRoot.get());
    EXPECT_EQ(controller->popupRoot->gameObject()->name, "PopupRoot");
    CameraController* rig = CameraController::Instance;
    ASSERT_NE(rig, nullptr);
    for (auto* link : {&rig->subCamera, &rig->backGround, &rig->completeBackGround, &rig->l_ConfettiEffect,
                       &rig->r_ConfettiEffect, &rig->fireWorkEffect, &rig->lightEffect})
        EXPECT_NE(link->get(), nullptr);
    EXPECT_EQ(rig->MainCamera(), engine::Camera::main());
    EXPECT_FALSE(rig->completeBackGround->activeSelf());
    EXPECT_FALSE(rig->fireWorkEffect->activeSelf());
    for (const char* path : {"MainCanvas/HomeButton", "MainCanvas/SkipButton", "MainCanvas/ModeChangeButton"})
        EXPECT_NE(ButtonAt(path), nullptr) << path;
    // The label list on the controller is empty while the loader still lists the robot's group, so
    // the two lists must not be confused.
    EXPECT_TRUE(controller->assetLabelReferences.empty());
    EXPECT_TRUE(HasAsset(loader->loadAssets, "MaxDino_Assembly")) << "the robot's group stays listed";
}

TEST_F(AssemblySceneTest, TheSkipButtonShowsOnlyForARobotAssembledOrSkippedBefore) {
    EnterAssembly(2);
    auto* check = Object("MainCanvas")->GetComponent<CheckSkipEnableBehaviour>();
    ASSERT_NE(check, nullptr);
    engine::GameObject* skip = check->SkipButton.get();
    ASSERT_NE(skip, nullptr);
    ASSERT_EQ(skip->transform()->parent(), Object("MainCanvas")->transform());
    EXPECT_FALSE(skip->activeSelf()) << "the puzzle's start hid it: robot 2 was never assembled";
    struct Case {
        bool skipOwned;
        bool shown;
    };
    // The order of the cases matters: AddSkip is not undone, so the case without a skip has to run
    // first.
    for (Case c : {Case{false, false}, Case{true, true}}) {
        if (c.skipOwned) UserManager::Instance->AddSkip(2);
        // Starting from a visible button makes both results meaningful: Init must hide it in the
        // first case and leave it showing in the second.
        skip->SetActive(true);  // as every visit starts
        check->Init(2);
        EXPECT_EQ(skip->activeSelf(), c.shown) << "skip owned: " << c.skipOwned;
    }
}

TEST_F(AssemblySceneTest, LoadProgressShowsTheWholePercentAndMovesTheBar) {
    EnterAssembly(1);
    auto* fader = Fader();
    struct Case {
        float progress;
        const char* text;
    };
    // The percent is cut off, not rounded: 0.257 gives 25 and 0.999 gives 99, so 100% appears at
    // 1.0 and not before. The slider takes the uncut fraction.
    for (Case c : {Case{0.0f, "0%"}, Case{0.257f, "25%"}, Case{0.999f, "99%"}, Case{1.0f, "100%"}}) {
        controller->HandlerAssetLoadProgress(c.progress);
        EXPECT_EQ(fader->loadingProgressText->text, c.text);
        EXPECT_FLOAT_EQ(fader->loadingProgressSlider->value(), c.progress);
    }
}

TEST_F(AssemblySceneTest, ThePlaySceneIsActivatedOnlyOnceItsLoadReachedNinetyPercent) {
    EnterAssembly(1);
    // Calls the completion handler directly, so the test starts at the scene load without waiting
    // for the play assets.
    controller->HandlerAssetLoadCompleted();
    EXPECT_TRUE(Logged("HandlerAssetLoadCompleted"));
    std::shared_ptr<engine::AsyncOperation> load = controller->PlayModeLoad();
    ASSERT_NE(load, nullptr);
    // Guards against an empty pass: if no frame were seen below 0.9, the checks inside the loop
    // would never have run. The limit of 60 frames keeps a stuck load from hanging the test.
    bool sawHeld = false;
    for (int frame = 0; frame < 60 && !load->isDone(); ++frame) {
        if (load->progress() < 0.9f) {
            EXPECT_FALSE(load->allowSceneActivation) << "frame " << frame;
            EXPECT_EQ(ActiveScene(), "CharacterAssemblyScene");
            sawHeld = true;
        }
        Step();
    }
    EXPECT_TRUE(sawHeld);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(ActiveScene(), "PlayModeScene");
}

TEST_F(AssemblySceneTest, ClickStartLoadsThePlayGroupOnceAndOpensThePlayScene) {
    EnterAssembly(5);
    const CharacterData row = DataManager::Instance->GetCharacterDataById(5);
    controller->ClickStart(row);
    // Must be ignored because isLoading is already set. A second load would raise the log counts
    // below to 2.
    controller->ClickStart(row);  // a second press while loading
    EXPECT_TRUE(controller->isLoading);
    EXPECT_TRUE(LoadingShown());
    std::vector<AssetLabelReference> expected = {{"Max_Map"}, {"Max_Obstacle"}, {"Max_Car_Effect"}};
    EXPECT_EQ(loader->assetLabelReferences, expected);
    EXPECT_TRUE(StepUntil([&] { return ActiveScene() == "PlayModeScene"; }));
    EXPECT_EQ(LogCount("HandlerAssetLoadStart"), 1) << "one play load";
    EXPECT_EQ(LogCount("HandlerAssetLoadCompleted"), 1);
}

TEST_F(AssemblySceneTest, TheModeButtonSwitchesTheSameRobotToItsOtherModeAndReloads) {
    EnterAssembly(1);
    engine::GameObject* button = Object("MainCanvas/ModeChangeButton");
    auto* change = button->GetComponent<ChangeAssemblyButton>();
    auto* label = button->GetComponentInChildren<engine::UI::Text>(true);
    ASSERT_NE(label, nullptr);
    // One press of the mode button: what the button shows for the starting row, and the row, mode
    // and model it must lead to. The picture shows the destination, so the car is visible while
    // the dinosaur is being assembled.
    struct Leg {
        int fromId;
        const char* text;  // its term
        bool carShown;
        int toId, toMode;
        const char* model;
    };
    // Compared literally, line breaks included; the dinosaur text also has a space after its
    // break.
    EXPECT_EQ(engine::Localization::TryGetTranslation(ChangeAssemblyButton::kCarText, "Korean"), "자동차 모드\n조립하기");
    EXPECT_EQ(engine::Localization::TryGetTranslation(ChangeAssemblyButton::kDinoText, "Korean"), "공룡 모드\n 조립하기");
    // The second leg starts where the first one ends: row 1 leads to row 5 in mode 1, and row 5
    // leads back to row 1 in mode 0.
    for (Leg leg : {Leg{1, "CarModeAssembly", true, 5, 1, "MaxCar_Assembly"},
                    Leg{5, "DinoModeAssembly", false, 1, 0, "MaxDino_Assembly"}}) {
        EXPECT_EQ(Statics::CharacterId, leg.fromId);
        EXPECT_EQ(label->text, engine::Localization::GetTranslation(leg.text));
        EXPECT_EQ(change->Car->activeSelf(), leg.carShown);
        EXPECT_EQ(change->Dino->activeSelf(), !leg.carShown);

        bool modelReady = false;
        // Looks at the loader's list at the moment the scene is loaded. Checked after the wait, a
        // model that arrived too late would go unnoticed.
        auto token = engine::SceneManager::sceneLoaded.Add(
            [&](engine::Scene*) { modelReady = HasAsset(loader->loadAssets, leg.model); });
        ButtonAt("MainCanvas/ModeChangeButton")->Press();
        // The choice changes during the press itself, before any loading has been stepped, so the
        // restarted scene finds the new row.
        EXPECT_EQ(Statics::CharacterModeId, leg.toMode);
        EXPECT_EQ(Statics::CharacterId, leg.toId) << "the other mode is another row of the table";
        EXPECT_TRUE(LoadingShown());
        // The scene restarts under the same name, so the name cannot show that a reload happened.
        // The reference turns null when the old controller is destroyed, and the wait ends once a
        // new one has taken its place.
        engine::Ref<AssemblyController> old = controller;
        EXPECT_TRUE(StepUntil([&] { return old == nullptr && AssemblyController::Instance != nullptr; }));
        engine::SceneManager::sceneLoaded.Remove(token);
        EXPECT_TRUE(modelReady) << leg.model << " is loaded before the scene restarts";
        EXPECT_EQ(ActiveScene(), "CharacterAssemblyScene");
        EXPECT_EQ(DataManager::Instance->GetCharacterDataById(Statics::CharacterId).modeNum,
                  Statics::CharacterModeId);
        // The old controller, button, picture and label went away with the previous scene, so they
        // are all fetched again. The extra frame lets the new objects settle before the next leg
        // reads them.
        controller = AssemblyController::Instance;
        Step();
        button = Object("MainCanvas/ModeChangeButton");
        change = button->GetComponent<ChangeAssemblyButton>();
        label = button->GetComponentInChildren<engine::UI::Text>(true);
    }
}

TEST_F(AssemblySceneTest, TheModeButtonWithNeitherPictureShownChangesNothing) {
    EnterAssembly(1);
    auto* change = Object("MainCanvas/ModeChangeButton")->GetComponent<ChangeAssemblyButton>();
    // The direction is chosen by the visible picture. With both hidden there is none, so the call
    // must log its message and leave row 1 in mode 0.
    change->Car->SetActive(false);
    change->Dino->SetActive(false);
    change->AssemblyModeChange();
    EXPECT_TRUE(Logged("your idea is wrong."));
    EXPECT_EQ(Statics::CharacterModeId, 0);
    EXPECT_EQ(Statics::CharacterId, 1);
    EXPECT_FALSE(change->IsChanging());
    // Gives a reload started by mistake a few frames to replace the controller, which the next
    // check would notice.
    Step(5);
    EXPECT_EQ(AssemblyController::Instance.get(), controller) << "no reload";
}

TEST_F(AssemblySceneTest, TheSkipPopupRaisesItsEventForASubscriberAndAlwaysCloses) {
    EnterAssembly(1);
    // The first round presses Confirm with nobody subscribed, which must neither fail nor keep the
    // popup open. The second round should get the same popup back from the pool, which is why one
    // entry is expected at the end.
    for (bool subscribed : {false, true}) {
        int raised = 0;
        engine::Event<void()>::Token token = 0;
        if (subscribed) token = UISkipCheckPopUp::CharacterCheckTriggerDownEvent.Add([&] { ++raised; });
        UIPopupBehaviour* popup = PopupManager::Instance->ShowAssemblySkip();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->gameObject()->name, "P_PopupAssemblySkip");
        auto* skip = popup->FindPopupPart<UISkipCheckPopUp>();
        ASSERT_NE(skip, nullptr);
        EXPECT_EQ(skip->infotext->text, engine::Localization::GetTranslation("Skip"));
        PopupButton(popup, "Root/Window/Confirm")->Press();
        EXPECT_EQ(raised, subscribed ? 1 : 0);
        EXPECT_FALSE(popup->root->activeSelf());
        EXPECT_TRUE(popup->InPool()) << "reused by the next request";
        if (subscribed) UISkipCheckPopUp::CharacterCheckTriggerDownEvent.Remove(token);
    }
    EXPECT_EQ(PopupManager::Instance->allPools.size(), 1u);
}

TEST_F(AssemblySceneTest, TheModeChoicePopupKeepsItsRobot) {
    EnterAssembly(1);
    // Row 6 differs from the robot the scene was entered with, so a popup that took its robot from
    // Statics would fail.
    const CharacterData row = DataManager::Instance->GetCharacterDataById(6);
    UIPopupBehaviour* popup = PopupManager::Instance->ShowSelectAssembly(row);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->gameObject()->name, "P_PopupSelectAssembly");
    EXPECT_EQ(popup->FindPopupPart<UISelectAssemblyCheckPopup>()->characterData.id, 6);
    EXPECT_TRUE(popup->root->activeSelf());
    PopupButton(popup, "Root/Window/Close")->Press();
    EXPECT_FALSE(popup->root->activeSelf());
}

TEST_F(AssemblySceneTest, TheCanvasSkipAndHomeButtonsAskFirstThenAct) {
    EnterAssembly(1);
    // SkipPuzzle is static and would keep the replacement, which refers to a local counter, beyond
    // this test. The installed function is therefore saved here and put back before the last wait.
    std::function<void()> installed = UICanvasMainBehaviour::SkipPuzzle;
    ASSERT_TRUE(installed) << "the assembly module installs the skip";
    int skipped = 0;
    UICanvasMainBehaviour::SkipPuzzle = [&] { ++skipped; };
    auto openAlert = [] {
        const auto& pools = PopupManager::Instance->allPools;
        // Searched from the newest entry so that the alert just opened is found first. Entries can
        // be null and are passed over.
        for (auto it = pools.rbegin(); it != pools.rend(); ++it)
            if (*it != nullptr && (*it)->root->activeSelf()) return it->get();
        // The cast gives both return statements the same type, which the lambda's deduced return
        // type requires.
        return static_cast<UIPopupBehaviour*>(nullptr);
    };
    struct Case {
        const char* button;
        const char* term;
    };
    for (Case c : {Case{"MainCanvas/SkipButton", "Skip"}, Case{"MainCanvas/HomeButton", "GoHome"}}) {
        ButtonAt(c.button)->Press();
        UIPopupBehaviour* alert = openAlert();
        ASSERT_NE(alert, nullptr) << c.button;
        EXPECT_EQ(alert->FindPopupPart<UIPopupAlert>()->messageText->text,
                  engine::Localization::GetTranslation(c.term));
        EXPECT_TRUE(alert->FindPopupPart<UIPopupAlert>()->popupSetting().isRelease);
        PopupButton(alert, "Root/Window/No")->Press();
        // Two frames let a delayed action show itself before the checks that nothing was skipped
        // and the scene is unchanged.
        Step(2);
        EXPECT_EQ(skipped, 0) << "no answer, no action";
        EXPECT_EQ(ActiveScene(), "CharacterAssemblyScene");
    }
    ButtonAt("MainCanvas/SkipButton")->Press();
    PopupButton(openAlert(), "Root/Window/Yes")->Press();
    EXPECT_EQ(skipped, 1);
    ButtonAt("MainCanvas/HomeButton")->Press();
    PopupButton(openAlert(), "Root/Window/Yes")->Press();
    UICanvasMainBehaviour::SkipPuzzle = installed;
    EXPECT_TRUE(StepUntil([&] { return ActiveScene() == "SelectScene"; }));
}

TEST_F(AssemblySceneTest, TheFinishGroupShowsEveryChildButTheFirst) {
    engine::GameObject* group = engine::GameObject::Create("FinishGroup");
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* child =
            engine::GameObject::Create("Child" + std::to_string(i), group->transform());
        child->AddComponent<engine::Animator>();
        // The children are switched off before PublicAni is added, so the count of 4 below shows
        // that inactive ones are collected too.
        child->SetActive(false);
        children.push_back(child);
    }
    auto* finish = group->AddComponent<PublicAni>();
    Step();
    ASSERT_EQ(finish->childAni.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(finish->childAni[i].get(), children[i]->GetComponent<engine::Animator>())
            << "in child order";
    // With four entries, 1 to 3 are switched on and entry 0 keeps the inactive state it was given
    // above.
    finish->SetTrigger();
    EXPECT_FALSE(children[0]->activeSelf()) << "the first entry is left alone";
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(children[i]->activeSelf()) << i;
}

}  // namespace
