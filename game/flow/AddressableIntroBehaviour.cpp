// Common-group load reactions: loading fade at the start, tables and fade-in at completion.
#include "game/flow/AddressableIntroBehaviour.h"

#include "engine/core/Debug.h"
#include "game/flow/AddressableManager.h"
#include "game/flow/ContentSetup.h"
#include "game/flow/ScreenFaderManager.h"

using Pellix::Manager::FadeType;
using Pellix::Manager::ScreenFaderManager;

// Subscribes to both load events; each Add here needs its matching Remove in OnDestroy.
void AddressableIntroBehaviour::Awake() {
    AddressableManager::AssetLoadStartEvent.Add(this, &AddressableIntroBehaviour::HandlerAssetLoadStart);
    AddressableManager::AssetLoadCompletedEvent.Add(this,
                                                    &AddressableIntroBehaviour::HandlerAssetLoadCompleted);
}

void AddressableIntroBehaviour::OnDestroy() {
    // The events belong to AddressableManager, not to this object, so a handler left registered
    // could be called after the object is gone.
    AddressableManager::AssetLoadStartEvent.Remove(this, &AddressableIntroBehaviour::HandlerAssetLoadStart);
    AddressableManager::AssetLoadCompletedEvent.Remove(this,
                                                       &AddressableIntroBehaviour::HandlerAssetLoadCompleted);
}

void AddressableIntroBehaviour::HandlerAssetLoadStart() {
    engine::Debug::Log("HandlerAssetLoadStart");
    ScreenFaderManager::DirectFadeOut(FadeType::Loading, 1);
}

// Reads the tables before uncovering the screen, so nothing is shown until they are ready.
void AddressableIntroBehaviour::HandlerAssetLoadCompleted() {
    engine::Debug::Log("HandlerAssetLoadCompleted");
    // A broken table keeps the loading panel up with its message.
    if (!InitDataTables()) return;
    // Reached only when InitDataTables returned true; this ends the cover that
    // HandlerAssetLoadStart put up.
    ScreenFaderManager::FadeIn();
}
