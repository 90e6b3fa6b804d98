// The hub's start order, its review prompt and the road from a robot start to the assembly scene.
#include "game/select/SelectController.h"

#include "engine/core/Debug.h"
#include "engine/loc/Localization.h"
#include "game/data/Statics.h"
#include "game/flow/AddressableManager.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/PellixManager.h"
#include "game/flow/SceneLoading.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/select/SelectCharacterController.h"
#include "game/select/SubCameraController.h"
#include "game/services/AppReviewManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIPopupAlert.h"

using Pellix::Manager::FadeType;
using Pellix::Manager::ScreenFaderManager;

void SelectController::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, popupRoot);
}

// MoveAssemBly can be reached by name as well as from the code below, which is one more reason for
// its own guard against a second run.
void SelectController::Methods(engine::MethodTable& t) {
    t.Add("MoveAssemBly", &SelectController::MoveAssemBly);
}

// The base class settles which object is the Instance. A duplicate returns before subscribing, so
// it never answers the load events.
void SelectController::Awake() {
    Singleton<SelectController>::Awake();
    if (Instance.get() != this) return;
    AddressablesSelectLoadData::AssetLoadStartEvent.Add(this, &SelectController::HandlerAssetLoadStart);
    AddressablesSelectLoadData::AssetLoadProgressEvent.Add(this, &SelectController::HandlerAssetLoadProgress);
    AddressablesSelectLoadData::AssetLoadCompletedEvent.Add(this, &SelectController::HandlerAssetLoadCompleted);
    subscribed_ = true;
}

void SelectController::OnDestroy() {
    // A duplicate that never subscribed has nothing to remove.
    if (!subscribed_) return;
    AddressablesSelectLoadData::AssetLoadStartEvent.Remove(this, &SelectController::HandlerAssetLoadStart);
    AddressablesSelectLoadData::AssetLoadProgressEvent.Remove(this, &SelectController::HandlerAssetLoadProgress);
    AddressablesSelectLoadData::AssetLoadCompletedEvent.Remove(this, &SelectController::HandlerAssetLoadCompleted);
    subscribed_ = false;
}

// Hands over the fade-in first, then builds cameras, line-up, popups and sound, and asks for a
// review last. A missing camera controller or line-up is logged and the rest still runs; the other
// managers are skipped silently when absent.
void SelectController::Start() {
    if (AddressableManager* assets = AddressableManager::Instance) {
        // The callback may run later, so it holds a Ref and checks that the manager still exists
        // before fading in.
        engine::Ref<AddressableManager> manager = assets;
        assets->HandlerAssetLoadCompleted([manager] {
            if (manager != nullptr) manager->FadeInSelectScene();
        });
    }
    if (SubCameraController* cameras = SubCameraController::Instance) cameras->Init();
    else engine::Debug::LogError("SelectController: no SubCameraController");
    if (SelectCharacterController* lineUp = SelectCharacterController::Instance) lineUp->Init();
    else engine::Debug::LogError("SelectController: no SelectCharacterController");
    if (PopupManager* popups = PopupManager::Instance) popups->SetPopupRoot(popupRoot.get());
    // Empties the loader's list before this visit asks for a robot's assets.
    if (AddressablesSelectLoadData* load = AddressablesSelectLoadData::Instance) load->loadAssets = {};
    if (SoundManager* sound = SoundManager::Instance) {
        sound->SetBGMMute(false);
        sound->Init();
    }
    if (auto* review = Pellix::Manager::AppReviewManager::Instance.get()) {
        engine::Ref<SelectController> self = this;
        // The alert appears only if the review manager calls back, and only if this controller
        // still exists by then.
        review->ShowAppReview([self] {
            if (SelectController* controller = self.get()) controller->ShowReviewAlert();
        });
    }
}

void SelectController::ShowReviewAlert() {
    PopupManager* popups = PopupManager::Instance;
    if (!popups) return;
    PopupAlertSetting setting;
    setting.message = engine::Localization::GetTranslation("AppReviewMsg");
    setting.yesEvent = [] {
        // Pressing yes does not open the store directly: that waits in the callback given to the
        // parental gate.
        ParentalGate::Ask([] {
            if (auto* pellix = Pellix::Manager::PellixManager::Instance.get()) pellix->OpenStore();
        });
    };
    setting.isRelease = false;
    popups->ShowAlert(std::move(setting));
}

// Marks the load as started, covers the screen, then hands the robot to the loader. From there the
// load events drive the progress display and, on completion, MoveAssemBly. Nothing in this class
// clears isLoading, so further requests are ignored for the rest of the controller's life.
void SelectController::ClickStart(CharacterData characterData) {
    if (isLoading) return;
    // Set before LoadAssets, so that even a load that completes at once gets past the check in
    // HandlerAssetLoadCompleted.
    isLoading = true;
    // The robot cells compare this name when tapped, to tell whether the player has just come from
    // play mode.
    Statics::PrevSceneName = Statics::SCENENAME_MAIN;
    ScreenFaderManager::DirectFadeOut(FadeType::Loading, 1);
    AddressablesSelectLoadData* load = AddressablesSelectLoadData::Instance;
    if (!load) {
        // Without the loader there is nothing to wait for: go straight on.
        engine::Debug::LogError("SelectController: no AddressablesSelectLoadData to load the robot's assets");
        MoveAssemBly();
        return;
    }
    // The loader must know the robot before LoadAssets begins.
    load->SelectLabeling(characterData);
    load->LoadAssets();
}

// The text shows the progress turned into a percentage, while the bar takes the raw value.
void SelectController::HandlerAssetLoadProgress(float progress) {
    ScreenFaderManager::Progress(PercentText(ProgressPercent(progress)));
    ScreenFaderManager::Progressbar(progress);
}

void SelectController::HandlerAssetLoadCompleted() {
    // Only the load this hub started leads on.
    if (!isLoading) return;
    MoveAssemBly();
}

void SelectController::MoveAssemBly() {
    // The completion event, the path without a loader and a call by name can all lead here; the
    // flag lets only the first start the scene load.
    if (movingToAssembly_) return;
    movingToAssembly_ = true;
    StartCoroutine(ILoadSceneInBackground(Statics::SCENENAME_ASSEMBLY));
}
