// PlayerInputKey: the key dispatcher of the robot object.
#include "game/playmode/PlayerInputKey.h"

#include "engine/core/GameObject.h"

#include "game/playmode/PlayModeManager.h"

// Finds the first component on the object that accepts input keys, then passes each pending key to
// it. Awake stores both a raw interface pointer and a component reference. Update checks the
// reference before using the pointer, handles the key and clears it, so one key acts once.
void PlayerInputKey::Awake() {
    if (auto* inputs = GetComponent<PlayerInputs>()) playerInputs = inputs;
    for (const auto& component : gameObject()->components()) {
        if (auto* handler = dynamic_cast<IPlayerInputKey*>(component.get())) {
            playerInputKey = handler;
            playerInputKeyComponent = component.get();
            break;
        }
    }
    hasPlayerInputKey = playerInputKey != nullptr;
}

void PlayerInputKey::Update() {
    if (!hasPlayerInputKey || !playerInputKeyComponent || !playerInputs || playerInputs->key.empty()) return;
    Key();
    // Checked again because the action just run may have removed the inputs component.
    if (playerInputs) playerInputs->key.clear();
}

// Only an exact match counts: "Action_03" is at index 2 and gives 3, while "Action_3" gives 0.
int PlayerInputKey::ActionNumberOf(const std::string& key) {
    static const char* const keys[] = {"Action_01", "Action_02", "Action_03", "Action_04", "Action_05"};
    for (int i = 0; i < 5; ++i)
        if (key == keys[i]) return i + 1;
    return 0;
}

void PlayerInputKey::Key() {
    std::string key = playerInputs->key;
    if (int action = ActionNumberOf(key)) {
        // State, number and stopped movement are set before the call, so the action already sees
        // them. Projectile handlers later read ActionNum to choose their launch.
        playerInputs->states = States::Action;
        playerInputs->ActionNum = action;
        playerInputs->move = engine::Vector2(0.0f);
        switch (action) {
            case 1: playerInputKey->InputAction1(); break;
            case 2: playerInputKey->InputAction2(); break;
            case 3: playerInputKey->InputAction3(); break;
            case 4: playerInputKey->InputAction4(); break;
            default: playerInputKey->InputAction5(); break;
        }
        return;
    }
    if (key == "Transform") {
        PlayModeManager* manager = PlayModeManager::Instance.get();
        // Without a stage driver nothing would ever end the transform.
        if (!manager) return;
        playerInputs->states = States::Transform;
        manager->ModeChange();
        return;
    }
    playerInputKey->InputKey(key);
}
