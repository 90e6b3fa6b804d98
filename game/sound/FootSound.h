// FootSound: on a robot's foot; a step onto the stage plays the dinosaur footstep.
#pragma once

#include "engine/audio/AudioSource.h"

class FootSound : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioClip> footstep;
    engine::Ref<engine::AudioSource> audioSource;

    void Fields(engine::FieldVisitor& v) override;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    // A trigger contact with `other`: plays SfxType::DinofootStep when it lies on the layer "Stage".
    void OnStageTouch(const engine::GameObject* other);
};
