// The app-level manager: 60 frames per second from creation, and the store page.
#include "game/flow/PellixManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace Pellix::Manager {

void PellixManager::Awake() {
    PersistentSingleton<PellixManager>::Awake();
    engine::Application::SetTargetFrameRate(60);
}

void PellixManager::OpenStore() {
    if (gameSettings.storeAndroidURL.empty()) {
        engine::Debug::Log("OpenStore: no store page is set");
        return;
    }
    engine::Platform::OpenURL(gameSettings.storeAndroidURL);
}

}  // namespace Pellix::Manager
