// Pointer-over-interface and network tests, and the utility components' registration.
#include "game/foundation/SystemUtil.h"

#include "engine/core/Document.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/BackKeyManager.h"
#include "game/foundation/BackKeySystem.h"
#include "game/foundation/Quit.h"
#include "game/foundation/SafeArea.h"
#include "game/foundation/SafeArea2.h"
#include "game/foundation/SpriteStretch.h"
#include "game/foundation/UnSafeArea.h"
#include "game/foundation/UnSafeArea2.h"

namespace Pellix::Util {

bool SystemUtil::IsPointerOverInterface() {
    // The mask is built from the layer's name, so interface objects on other layers do not count
    // here; use IsPointerOverLayers with a wider mask for those.
    return IsPointerOverLayers(engine::LayerMask::GetMask({"UI"}));
}

bool SystemUtil::IsPointerOverLayers(uint32_t layerMask) {
    engine::UiSystem* ui = engine::UiSystem::Current();
    // With no current UI system there is nothing to hit, so the press counts as outside the
    // interface.
    if (!ui) return false;
    return ui->IsPointerOverLayers(engine::Input::pointerPosition(), layerMask);
}

bool SystemUtil::InternetReachable() {
    // This reports the platform's network state only; true does not mean that a particular server
    // answers.
    return engine::Platform::internetReachability() != engine::NetworkReachability::NotReachable;
}

// Call this before reading a scene document that uses these components. A new utility component
// needs its own line here.
void RegisterUtilComponents() {
    engine::ComponentRegistry::Register<BackKeyManager>();
    engine::ComponentRegistry::Register<BackKeySystem>();
    engine::ComponentRegistry::Register<Quit>();
    engine::ComponentRegistry::Register<SafeArea>();
    engine::ComponentRegistry::Register<UnSafeArea>();
    engine::ComponentRegistry::Register<SafeArea2>();
    engine::ComponentRegistry::Register<UnSafeArea2>();
    engine::ComponentRegistry::Register<SpriteStretch>();
}

}  // namespace Pellix::Util
