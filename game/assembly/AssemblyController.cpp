// The assembly scene's start order and the way out to the play scene.
#include "game/assembly/AssemblyController.h"

void AssemblyController::Fields(engine::FieldVisitor& v) {
    Singleton::Fields(v);
    MARVASK_FIELD(v, popupRoot);
    MARVASK_FIELD(v, isLoading);
    MARVASK_FIELD(v, assetLabelReferences);
}

void AssemblyController::Methods(engine::MethodTable& t) {
    t.Add("MovePlayMode", &AssemblyController::MovePlayMode);
}

void AssemblyController::Awake() { Singleton::Awake(); }
void AssemblyController::Start() {}
void AssemblyController::OnDestroy() {}
void AssemblyController::HandlerAssetLoadStart() {}
void AssemblyController::HandlerAssetLoadProgress(float) {}
void AssemblyController::HandlerAssetLoadCompleted() {}
void AssemblyController::ClickStart(const CharacterData&) {}
void AssemblyController::MovePlayMode() {}
engine::Coroutine AssemblyController::ILoadPlayModeScene() { co_return; }
std::string AssemblyController::ProgressText(float) { return {}; }
