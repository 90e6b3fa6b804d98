// The device back key routed to the panel opened last: panels with a BackKeySystem register when
// enabled, and each press of the back key (Escape on the desktop) answers the newest one.
#pragma once

#include "game/foundation/Singleton.h"

#include "engine/core/Object.h"

#include <functional>
#include <vector>

namespace Pellix::Util {

class BackKeySystem;

class BackKeyManager : public PersistentSingleton<BackKeyManager> {
public:
    // In the order they registered.
    std::vector<engine::Ref<BackKeySystem>> backKeySystems;

    // Whether the back key went down this frame. The program sets it from its input (Escape);
    // unset, the key never reads as pressed.
    static inline std::function<bool()> backKeyDown;

    void Update() override;
    // Calls OnBack on the last registered system; nothing when there is none.
    void OnBack();
    void AddBackKeySystem(BackKeySystem* system);
    void RemoveBackKeySystem(BackKeySystem* system);
};

}  // namespace Pellix::Util
