// PlayModeController: the ten start-up steps of the play scene, in order.
#include "game/playmode/PlayModeController.h"

#include "engine/core/Debug.h"
#include "game/data/Statics.h"
#include "game/flow/AddressableManager.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/UICanvasPlayerInputs.h"
#include "game/playmode/playCameraController.h"
#include "game/rewards/ItemManager.h"
#include "game/rewards/MarkController.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PopupManager.h"
#include "game/world/MapManager.h"
#include "game/world/ObjectConnecter.h"

void PlayModeController::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, objectConnecter);
    MARVASK_FIELD(v, uiCanvasPlayerInputs);
    MARVASK_FIELD(v, popupRoot);
    MARVASK_FIELD(v, skyboxMaterial);
    MARVASK_FIELD(v, skyboxTransition);
    MARVASK_FIELD(v, markController);
}

// The order matters: the theme (step 2) must exist before the robot (its scale and camera angles
// come from it); obstacles register as markables in step 2, before the marks are made in step 5;
// and the robot must exist before the controls bind to it in step 7.
void PlayModeController::Start() {
    if (AddressableManager* assets = AddressableManager::Instance.get()) {
        engine::Ref<AddressableManager> manager = assets;
        assets->HandlerAssetLoadCompleted([manager] {
            if (manager != nullptr) manager->FadeInSelectScene();
        });
    }
    MapManager* map = MapManager::Instance.get();
    if (map)
        map->Init();
    else
        engine::Debug::LogError("PlayModeController: the scene has no MapManager to lay out the stage");
    // The rewards hidden at the obstacles, laid out once the obstacles stand.
    if (ItemManager* items = ItemManager::Instance.get()) items->LayOut();
    if (playCameraController* cameras = playCameraController::Instance.get()) cameras->Init(Statics::PlayThemeId);
    if (PlayModeManager* manager = PlayModeManager::Instance.get())
        manager->Init();
    else
        engine::Debug::LogError("PlayModeController: the scene has no PlayModeManager to make the robot");
    MarkController* marks = markController ? markController.get() : MarkController::Instance.get();
    if (marks) marks->Init();
    if (PopupManager* popups = PopupManager::Instance.get()) popups->SetPopupRoot(popupRoot.get());
    if (uiCanvasPlayerInputs) uiCanvasPlayerInputs->Init();
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->SetBGMMute(false);
        sound->Init();
    }
    Statics::PrevSceneName = Statics::SCENENAME_PLAYMODE;
    if (skyboxMaterial) {
        skyboxTransition = map ? map->themeData.skyboxTransition : 0.0f;
        skyboxMaterial->SetFloat("_CubemapTransition", skyboxTransition);
        previousSky_ = engine::RenderSettings::skybox;
        previousAmbient_ = engine::RenderSettings::ambientMode;
        engine::RenderSettings::skybox = skyboxMaterial;
        engine::RenderSettings::ambientMode = engine::AmbientMode::Skybox;
        skyInstalled_ = true;
        engine::RenderSettings::UpdateEnvironment();
    }
    if (OnPlaySceneStarted.listenerCount() > 0) OnPlaySceneStarted.Invoke();
}

void PlayModeController::OnDestroy() {
    // The next scene brings its own background and light.
    if (!skyInstalled_) return;
    if (engine::RenderSettings::skybox == skyboxMaterial) engine::RenderSettings::skybox = previousSky_;
    engine::RenderSettings::ambientMode = previousAmbient_;
    engine::RenderSettings::UpdateEnvironment();
}
