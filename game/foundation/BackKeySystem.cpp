// Back-key answerers register with the manager while enabled.
#include "game/foundation/BackKeySystem.h"

#include "engine/core/GameObject.h"
#include "game/foundation/BackKeyManager.h"

namespace Pellix::Util {

// Registers the component with the back key manager while it is enabled, so that a key press can
// reach its event; without a manager, enabling and disabling do nothing here.
void BackKeySystem::OnEnable() {
    if (BackKeyManager::Instance != nullptr) BackKeyManager::Instance->AddBackKeySystem(this);
}

void BackKeySystem::OnDisable() {
    if (BackKeyManager::Instance != nullptr) BackKeyManager::Instance->RemoveBackKeySystem(this);
}

void BackKeySystem::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    engine::Field(v, "m_OnBack", m_OnBack);
}

void BackKeySystem::OnBack() {
    // The lock is static, so it holds for every BackKeySystem; a press during it is dropped, not
    // kept.
    if (m_IsLock) return;
    m_OnBack.Invoke();
}

}  // namespace Pellix::Util
