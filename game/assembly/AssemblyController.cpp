// The assembly scene's start order and the way out to the play scene.
#include "game/assembly/AssemblyController.h"

#include "engine/core/Debug.h"
#include "game/assembly/CharacterPuzzleManager.h"
#include "game/data/Statics.h"
#include "game/flow/AddressableManager.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/SceneLoading.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PopupManager.h"

using Pellix::Manager::ScreenFaderManager;

// Starts the assembly scene and takes the player on to the play scene. ClickStart fades out and
// asks the asset loader for the robot's assets; the loader's static events then come back to the
// handlers here, which show progress and, on completion, start the coroutine that loads the scene.
// MovePlayMode enters that coroutine directly. Awake subscribes to the events and OnDestroy undoes
// it, with a flag recording whether there is anything to undo.
void AssemblyController::Fields(engine::FieldVisitor& v) {
    Singleton::Fields(v);
    MARVASK_FIELD(v, popupRoot);
    MARVASK_FIELD(v, isLoading);
    MARVASK_FIELD(v, assetLabelReferences);
}

void AssemblyController::Methods(engine::MethodTable& t) {
    t.Add("MovePlayMode", &AssemblyController::MovePlayMode);
}

void AssemblyController::Awake() {
    Singleton::Awake();
    if (Instance.get() != this) return;  // a refused copy goes with its object
    AddressablesSelectLoadData::AssetLoadStartEvent.Add(this, &AssemblyController::HandlerAssetLoadStart);
    AddressablesSelectLoadData::AssetLoadProgressEvent.Add(this,
                                                           &AssemblyController::HandlerAssetLoadProgress);
    AddressablesSelectLoadData::AssetLoadCompletedEvent.Add(this,
                                                            &AssemblyController::HandlerAssetLoadCompleted);
    // Set only past the singleton check, so a refused copy, which never subscribed, removes
    // nothing in OnDestroy.
    subscribed = true;
    Statics::PrevSceneName = Statics::SCENENAME_ASSEMBLY;
}

void AssemblyController::Start() {
    if (AddressableManager* assets = AddressableManager::Instance) {
        // The callback may run after this call returns, so it holds a Ref that it can test instead
        // of the raw pointer.
        engine::Ref<AddressableManager> manager = assets;
        assets->HandlerAssetLoadCompleted([manager] {
            if (manager != nullptr) manager->FadeInSelectScene();
        });
    }
    if (PopupManager* popups = PopupManager::Instance) popups->SetPopupRoot(popupRoot.get());
    if (CharacterPuzzleManager* puzzle = CharacterPuzzleManager::Instance)
        puzzle->Init();
    else
        engine::Debug::LogError("AssemblyController: the scene has no CharacterPuzzleManager to start");
    if (SoundManager* sound = SoundManager::Instance) sound->Init();
    // The robot's assembly group stays listed in the scene loader until the next load replaces it.
}

void AssemblyController::OnDestroy() {
    // The events are static and outlive this object; a handler left on them would be called on a
    // destroyed controller.
    if (!subscribed) return;
    AddressablesSelectLoadData::AssetLoadStartEvent.Remove(this, &AssemblyController::HandlerAssetLoadStart);
    AddressablesSelectLoadData::AssetLoadProgressEvent.Remove(this,
                                                              &AssemblyController::HandlerAssetLoadProgress);
    AddressablesSelectLoadData::AssetLoadCompletedEvent.Remove(
        this, &AssemblyController::HandlerAssetLoadCompleted);
    subscribed = false;
}

void AssemblyController::HandlerAssetLoadStart() {
    engine::Debug::Log("HandlerAssetLoadStart");
}

std::string AssemblyController::ProgressText(float progress) {
    return PercentText(ProgressPercent(progress));
}

void AssemblyController::HandlerAssetLoadProgress(float progress) {
    ScreenFaderManager::Progress(ProgressText(progress));
    ScreenFaderManager::Progressbar(progress);
}

void AssemblyController::HandlerAssetLoadCompleted() {
    engine::Debug::Log("HandlerAssetLoadCompleted");
    // The asset load is finished here, but the scene load is spread over frames, hence a
    // coroutine.
    StartCoroutine(ILoadPlayModeScene());
}

void AssemblyController::ClickStart(const CharacterData& characterData) {
    // A second click during the fade or the load stops here, so the labels are not chosen again
    // and no second load starts.
    if (isLoading) return;
    isLoading = true;
    ScreenFaderManager::DirectFadeOut(Pellix::Manager::FadeType::Loading, 1.0f);
    AddressablesSelectLoadData* loader = AddressablesSelectLoadData::Instance;
    if (!loader) {
        engine::Debug::LogError("AssemblyController: no AddressablesSelectLoadData to load the play assets");
        return;
    }
    // The labels must be chosen for this robot before LoadAssets, which takes no argument of its
    // own.
    loader->SelectLabeling(characterData);
    loader->LoadAssets();
}

void AssemblyController::MovePlayMode() {
    StartCoroutine(ILoadPlayModeScene());
}

engine::Coroutine AssemblyController::ILoadPlayModeScene() {
    std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::LoadSceneAsync(Statics::SCENENAME_PLAYMODE);
    if (!load) {
        engine::Debug::LogError("AssemblyController: \"" + Statics::SCENENAME_PLAYMODE +
                                "\" could not be loaded");
        co_return;
    }
    load->allowSceneActivation = false;
    // Kept before the first wait, so PlayModeLoad can return the operation from the first frame of
    // the load.
    playModeLoad = load;
    while (!load->isDone()) {
        // Activation is held back until progress reaches 0.9. At 0.5 the loop just waits another
        // frame; at 0.9 it permits the switch and goes on waiting until the load reports done.
        if (load->progress() >= 0.9f) load->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}
