// Quitting on the back key.
#include "game/foundation/Quit.h"

#include "engine/core/Engine.h"
#include "game/foundation/BackKeyManager.h"

namespace Pellix::Util {

void Quit::Update() {
    if (BackKeyManager::BackKeyDown()) engine::Application::Quit();
}

}  // namespace Pellix::Util
