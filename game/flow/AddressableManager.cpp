#include "game/flow/AddressableManager.h"

#include "engine/core/Engine.h"

void AddressableManager::LoadAssets() {
    engine::Application::SetTargetFrameRate(60);
    loadAssets = {};
    StartCoroutine(ILoadAddressables(assetLabelReferences,
                                     {AssetLoadStartEvent, AssetLoadProgressEvent, AssetLoadCompletedEvent},
                                     &loadAssets, &assetLabelReferenceHandle));
}
