// FootSound: footsteps on the stage.
#include "FootSound.h"

#include "SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"

// Turns trigger contacts into footsteps: OnTriggerEnter hands the touched object to OnStageTouch,
// which filters by layer and asks the sound manager for the effect.
void FootSound::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, footstep);
    MARVASK_FIELD(v, audioSource);
}

void FootSound::Awake() {
    audioSource = GetComponent<engine::AudioSource>();
}

void FootSound::OnTriggerEnter(engine::Collider* other) {
    if (other) OnStageTouch(other->gameObject());
}

void FootSound::OnStageTouch(const engine::GameObject* other) {
    // A null object or another layer ends here, so contacts with other things stay silent.
    if (!other || other->layer != engine::LayerMask::NameToLayer("Stage")) return;
    if (SoundManager::Instance != nullptr) SoundManager::Instance->SFXPlay(SfxType::DinofootStep);
}
