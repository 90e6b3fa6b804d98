// Back key routing to the newest registered panel.
#include "game/foundation/BackKeyManager.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/foundation/BackKeySystem.h"

namespace Pellix::Util {

bool BackKeyManager::BackKeyDown() {
    return engine::Input::GetKeyDown(engine::KeyCode::Escape);
}

void BackKeyManager::Update() {
    if (BackKeyDown()) OnBack();
}

void BackKeyManager::OnBack() {
    // Systems destroyed without being disabled are dropped first.
    std::erase_if(backKeySystems, [](const engine::Ref<BackKeySystem>& s) { return s == nullptr; });
    if (backKeySystems.empty()) return;
    // Its answer may close the panel, which removes it from the list.
    BackKeySystem* last = backKeySystems.back().get();
    last->OnBack();
}

void BackKeyManager::AddBackKeySystem(BackKeySystem* system) {
    if (!system) return;
    auto same = [system](const engine::Ref<BackKeySystem>& s) { return s.get() == system; };
    if (std::none_of(backKeySystems.begin(), backKeySystems.end(), same)) backKeySystems.emplace_back(system);
}

void BackKeyManager::RemoveBackKeySystem(BackKeySystem* system) {
    std::erase_if(backKeySystems,
                  [system](const engine::Ref<BackKeySystem>& s) { return s.get() == system; });
}

}  // namespace Pellix::Util
