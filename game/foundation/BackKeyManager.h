// The device back key routed to the panel opened last: panels with a BackKeySystem register when
// enabled, and each press of the back key (Escape on the desktop) answers the newest one.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/foundation/Singleton.h"

namespace Pellix::Util {

class BackKeySystem;

class BackKeyManager : public PersistentSingleton<BackKeyManager> {
public:
    // In the order they registered.
    std::vector<engine::Ref<BackKeySystem>> backKeySystems;

    // Whether the device back key (Escape) went down this frame.
    static bool BackKeyDown();

    void Update() override;
    // Calls OnBack on the last registered system; nothing when there is none.
    void OnBack();
    void AddBackKeySystem(BackKeySystem* system);
    void RemoveBackKeySystem(BackKeySystem* system);
};

}  // namespace Pellix::Util
