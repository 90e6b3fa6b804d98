// MovementSFX: switches the movement loop with the robot's state.
#include "MovementSFX.h"

#include "SoundManager.h"
#include "engine/core/GameObject.h"

// Polls a robot's state through a stored function and switches the looping player on or off to
// match.
void MovementSFX::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, audioSource);
    MARVASK_FIELD(v, robot);
}

void MovementSFX::Reset() {
    audioSource = GetComponent<engine::AudioSource>();
}

void MovementSFX::Awake() {
    if (audioSource == nullptr) Reset();
}

void MovementSFX::Init(engine::Behaviour* target, std::function<int()> readState) {
    robot = target;
    robotState = std::move(readState);
    // The robot and its reader are already stored, but looping and routing need a player, so Awake
    // or Reset should have found one before Init.
    if (audioSource == nullptr) return;
    audioSource->loop = true;
    if (SoundManager::Instance != nullptr)
        audioSource->outputAudioMixerGroup = SoundManager::Instance->GetSFXAudioMixerGroup();
}

void MovementSFX::LateUpdate() {
    if (robot == nullptr || !robotState || audioSource == nullptr) return;
    int state = robotState();
    audioSource->SetEnabled(state == kMove || state == kAutoMove);
}
