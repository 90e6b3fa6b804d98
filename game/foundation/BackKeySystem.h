// BackKeySystem: placed on a panel or popup; while enabled it is the back key's newest answerer
// and runs its onBack list when the key is pressed, unless the back key is locked (an ad is up).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/UiEvent.h"

namespace Pellix::Util {

class BackKeySystem : public engine::Behaviour {
public:
    // The calls made on a back press (set in the scene or added in code).
    engine::UiEvent<>& onBack() { return m_OnBack; }

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;
    // Runs onBack unless the back key is locked.
    void OnBack();

    static void SetLock(bool isLock) { m_IsLock = isLock; }
    static bool IsLock() { return m_IsLock; }

private:
    engine::UiEvent<> m_OnBack;
    static inline bool m_IsLock = false;
};

}  // namespace Pellix::Util
